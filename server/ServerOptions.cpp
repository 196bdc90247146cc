// SPDX-License-Identifier: MIT
#include "server/ServerOptions.h"

#include "base/Version.h"

namespace {
// What --help prints; the manual page is generated from this text.
const char *const UsageText =
    "Usage: quorvel-server [--home DIR] [--link ADDRESS:PORT] [--http ADDRESS:PORT]\n"
    "       quorvel-server --help | --version\n"
    "\n"
    "Keeps the band's database for the editor and the members' devices: the editor\n"
    "sends its database to the link and fetches it from there; members open the\n"
    "stage view in a browser.\n"
    "\n"
    "Options:\n"
    "  --home DIR            data folder: quorvel.ini, quorvel.db, quorvel_log.txt,\n"
    "                        Savings/ (default: $QUORVEL_HOME, else the platform's\n"
    "                        application data folder)\n"
    "  --link ADDRESS:PORT   where the editor's server link is taken\n"
    "                        (default: every interface, port 16639)\n"
    "  --http ADDRESS:PORT   where the members' stage view is served\n"
    "                        (default: every interface, port 16640)\n"
    "  --help                print this text\n"
    "  --version             print the version\n"
    "\n"
    "Settings (section [Settings] of quorvel.ini in the data folder):\n"
    "  acceptFrom      addresses and networks that may use the link and the view,\n"
    "                  comma-separated, e.g. 127.0.0.1, 192.168.1.0/24\n"
    "                  (default: this machine and the private networks it is on)\n"
    "  serverKey       salt of the link's message checksum (as the editor's)\n"
    "  neighbourTable  the neighbour table that tells a member's device by its\n"
    "                  address (default: /proc/net/arp)\n"
    "  ixRbKeynote     key names in the stage view: 0 English, 1 German (default 1)\n"
    "\n"
    "Exit status: 0 after SIGTERM or SIGINT, 1 when it cannot start, 2 on a usage error.\n";
} // namespace

QString ServerOptions::usageText()
{
    return QString::fromUtf8(UsageText);
}

QString ServerOptions::versionText()
{
    return QStringLiteral("quorvel-server %1\n").arg(QLatin1String(Quorvel::Version));
}

bool parseListenAddress(const QString &text, QHostAddress &address, quint16 &port)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(QLatin1Char(':')))
        return false; // an IPv6 address goes in brackets
    QHostAddress parsed;
    if (!parsed.setAddress(host))
        return false;
    bool ok = false;
    const uint n = text.mid(colon + 1).toUInt(&ok);
    if (!ok || n == 0 || n > 65535)
        return false;
    address = parsed;
    port = quint16(n);
    return true;
}

ServerOptions::Action ServerOptions::parse(const QStringList &arguments, ServerOptions &options)
{
    if (arguments == QStringList{QStringLiteral("--help")})
        return Help;
    if (arguments == QStringList{QStringLiteral("--version")})
        return Version;
    bool link = false, http = false, home = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // --name VALUE or --name=VALUE.
        QString name = a, value;
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        bool joined = false;
        if (a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            joined = true;
        }
        if (name != QLatin1String("--home") && name != QLatin1String("--link") && name != QLatin1String("--http"))
            return Usage;
        if (!joined) {
            if (i + 1 >= arguments.size())
                return Usage;
            value = arguments.at(++i);
        }
        if (name == QLatin1String("--home")) {
            // An empty folder (a script's unset variable) is a mistake, never the default folder.
            if (home || value.isEmpty())
                return Usage;
            home = true;
        } else if (name == QLatin1String("--link")) {
            if (link || !parseListenAddress(value, options.linkAddress, options.linkPort))
                return Usage;
            link = true;
        } else {
            if (http || !parseListenAddress(value, options.httpAddress, options.httpPort))
                return Usage;
            http = true;
        }
    }
    return Run;
}
