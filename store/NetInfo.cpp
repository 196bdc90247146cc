// SPDX-License-Identifier: MIT
#include "store/Utils.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace {
constexpr uint32_t FallbackAddress = 117440513; // 7.0.0.1, deliberately not loopback
}

uint32_t LocalAddress()
{
    // The machine's own name is resolved and its first IPv4 address taken; a failed lookup, or one
    // giving only IPv6, yields the fallback.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    if (info.error() != QHostInfo::NoError)
        return FallbackAddress;
    for (const QHostAddress &a : info.addresses()) {
        bool ok = false;
        const quint32 v4 = a.toIPv4Address(&ok);
        if (ok)
            return v4;
    }
    return FallbackAddress;
}

QString LocalAddressText()
{
    const uint32_t a = LocalAddress();
    // The highest byte comes first, so the fallback prints as 7.0.0.1.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(int((a >> 24) & 0xFF))
        .arg(int((a >> 16) & 0xFF))
        .arg(int((a >> 8) & 0xFF))
        .arg(int(a & 0xFF));
}

QString LocalMac()
{
    // The last adapter with a six-byte hardware address wins.
    QString mac;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // Only the 17-character form (six bytes with colons) counts, and an all-zero address is
        // skipped; loopback adapters are skipped before this.
        const QString hw = iface.hardwareAddress().toUpper();
        if (hw.size() != 17 || hw == QLatin1String("00:00:00:00:00:00"))
            continue;
        mac = hw;
    }
    return mac;
}

bool IsOnline()
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        // Online means some adapter that is not loopback, is up and running, and has at least one
        // address.
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        if (!iface.addressEntries().isEmpty())
            return true;
    }
    return false;
}
