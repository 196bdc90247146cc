// SPDX-License-Identifier: MIT
#include "store/ListenAddress.h"

#include <QHostAddress>

bool parseListenAddress(const QString &text, QHostAddress &address, quint16 &port)
{
    // The last colon splits host from port, so "[::1]:16639" splits after the bracket; no colon,
    // or one at the start (":80"), fails.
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
    // The port must be a whole number from 1 to 65535; address and port are written only when
    // everything has parsed.
    if (!ok || n == 0 || n > 65535)
        return false;
    address = parsed;
    port = quint16(n);
    return true;
}
