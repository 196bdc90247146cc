// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Settings keys of the data exchange and the defaults read with them.
namespace ExchangeSettings {

// Four address numbers and the port of the server, joined by ".".
inline constexpr const char *DefaultServer = "192.168.0.75.16639";
// The exchange dialog's web-service description address.
inline constexpr const char *DialogWsdl = "http://localhost:9999/HarbiloWs/HbWebService?wsdl";
// The address the start-up hands the web-service client (written without a scheme).
inline constexpr const char *StartupWsdl = "localhost:8080/HarbiloWs/HbWebService?wsdl";
inline constexpr const char *DefaultNameSpace = "http://harbilo.ws/";

// The title of the backup folder's picker (the same in both languages).
inline constexpr const char *FolderPickerTitle = "Select Directory";

// Setting that may replace the salt of the server link's message checksum.
inline constexpr const char *ServerKeySetting = "serverKey";

// The `server` setting read as an address and a port: the first four parts
// joined by "." and the fifth; an empty setting reads as the default. The
// port is 0 when the fifth part is not one.
struct ServerAddress
{
    QString host;
    quint16 port = 0;
};

inline ServerAddress serverAddress(QString setting)
{
    if (setting.isEmpty())
        setting = QLatin1String(DefaultServer);
    const QStringList parts = setting.split(QLatin1Char('.'));
    ServerAddress address;
    QStringList host;
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        host << parts.at(i).trimmed();
    address.host = host.join(QLatin1Char('.'));
    bool ok = false;
    const uint port = parts.value(4).trimmed().toUInt(&ok);
    address.port = ok && port <= 65535 ? quint16(port) : 0;
    return address;
}

} // namespace ExchangeSettings
