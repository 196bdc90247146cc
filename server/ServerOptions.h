// SPDX-License-Identifier: MIT
#pragma once

#include "store/ListenAddress.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

// The command line of quorvel-server:
//   quorvel-server [--home DIR] [--link ADDRESS:PORT] [--http ADDRESS:PORT] [--version] [--help]
struct ServerOptions
{
    static constexpr quint16 DefaultLinkPort = 16639;
    static constexpr quint16 DefaultHttpPort = 16640;

    enum Action { Run, Usage };

    // Every interface by default.
    QHostAddress linkAddress{QHostAddress::Any};
    quint16 linkPort = DefaultLinkPort;
    QHostAddress httpAddress{QHostAddress::Any};
    quint16 httpPort = DefaultHttpPort;

    // Reads the arguments (without the program's name). --home is left to
    // DataFolder::fromArguments; here it is only checked. Usage when an
    // option is unknown, lacks its value, or names an empty folder or a bad
    // address.
    static Action parse(const QStringList &arguments, ServerOptions &options);

};
