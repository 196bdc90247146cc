// SPDX-License-Identifier: MIT
#pragma once

#include "app/DataFolder.h"

#include <QString>

// Settings keys of the data exchange and the defaults read with them.
namespace ExchangeSettings {

// Four address numbers and the port of the server, joined by ".".
inline constexpr const char *DefaultServer = "192.168.0.75.16639";
// The exchange dialog's web-service description address.
inline constexpr const char *DialogWsdl = "http://localhost:9999/HarbiloWs/HbWebService?wsdl";
// The address the start-up hands the web-service client (written without a scheme).
inline constexpr const char *StartupWsdl = "localhost:8080/HarbiloWs/HbWebService?wsdl";
inline constexpr const char *DefaultNameSpace = "http://harbilo.ws/";

inline QString defaultExportDir()
{
    return DataFolder::file(QLatin1String(DataFolder::Savings));
}

} // namespace ExchangeSettings
