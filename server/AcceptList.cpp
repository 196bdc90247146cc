// SPDX-License-Identifier: MIT
#include "server/AcceptList.h"

#include <QNetworkInterface>
#include <QStringList>

namespace {

bool isPrivateNetwork(const QHostAddress &a)
{
    // Link-local and unique local addresses count whatever the protocol. Beyond those, only IPv4
    // addresses in the three private blocks do.
    if (a.isLinkLocal() || a.isUniqueLocalUnicast())
        return true;
    if (a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    for (const char *net : {"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16"}) {
        if (a.isInSubnet(QHostAddress::parseSubnet(QLatin1String(net))))
            return true;
    }
    return false;
}

int fullPrefix(const QHostAddress &a)
{
    // This is the prefix that names a single host.
    return a.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
}

// ::ffff:a.b.c.d, and only that: "::" and "::1" are IPv6 addresses of their own.
bool isIPv4Mapped(const QHostAddress &a)
{
    if (a.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR bytes = a.toIPv6Address();
    // The first ten bytes must be zero and bytes 10 and 11 must be 0xff, as in ::ffff:192.0.2.1.
    for (int i = 0; i < 10; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return bytes[10] == 0xff && bytes[11] == 0xff;
}

// What no connection ever comes from: "this network", multicast, the
// reserved block with the broadcast address; the unspecified IPv6 address
// and IPv6 multicast.
bool isNeverAPeer(const QPair<QHostAddress, int> &net)
{
    static const char *const never[] = {"0.0.0.0/8", "224.0.0.0/4", "240.0.0.0/4", "::/128", "ff00::/8"};
    for (const char *text : never) {
        const QPair<QHostAddress, int> block = QHostAddress::parseSubnet(QLatin1String(text));
        if (net.first.protocol() == block.first.protocol() && net.second >= block.second
            && net.first.isInSubnet(block.first, block.second))
            return true;
    }
    return false;
}

} // namespace

QHostAddress AcceptList::plain(const QHostAddress &peer)
{
    // An IPv4-mapped peer becomes its IPv4 address. Any other address loses its scope id, so
    // fe80::1%eth0 compares as fe80::1.
    if (isIPv4Mapped(peer))
        return QHostAddress(peer.toIPv4Address());
    QHostAddress a = peer;
    a.setScopeId(QString());
    return a;
}

QPair<QHostAddress, int> AcceptList::plainNetwork(const QHostAddress &address, int prefix)
{
    // An IPv4-mapped network names the IPv4 peers it maps, as the peers are compared.
    if (isIPv4Mapped(address) && prefix >= 96)
        return {plain(address), prefix - 96};
    return {plain(address), prefix};
}

void AcceptList::add(const QHostAddress &address, int prefix)
{
    const QPair<QHostAddress, int> net = plainNetwork(address, prefix);
    if (!m_networks.contains(net))
        m_networks.append(net);
}

bool AcceptList::parse(const QString &text, AcceptList &list, QString *error)
{
    // Entries are gathered in a local list, and `list` is assigned only when every entry is good,
    // so on error it keeps its old value. Empty text gives an empty list and true.
    AcceptList parsed;
    for (const QString &raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        QPair<QHostAddress, int> net;
        // An entry with a slash is parsed as a network. Without one it is a single address with a
        // full prefix. Text that parses as neither leaves the address null.
        if (entry.contains(QLatin1Char('/')))
            net = QHostAddress::parseSubnet(entry);
        else if (net.first.setAddress(entry))
            net.second = fullPrefix(net.first);
        if (net.first.isNull()) {
            if (error)
                *error = QStringLiteral("\"%1\" is neither an address nor a network").arg(entry);
            return false;
        }
        if (isNeverAPeer(plainNetwork(net.first, net.second))) {
            if (error)
                *error = QStringLiteral("\"%1\" matches no address a connection can come from").arg(entry);
            return false;
        }
        parsed.add(net.first, net.second);
    }
    list = parsed;
    return true;
}

AcceptList AcceptList::loopback()
{
    AcceptList list;
    list.add(QHostAddress(QStringLiteral("127.0.0.0")), 8);
    list.add(QHostAddress::LocalHostIPv6, 128);
    return list;
}

AcceptList AcceptList::machineDefault()
{
    AcceptList list = loopback();
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        // Interfaces that are down contribute nothing.
        if (!iface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = plain(entry.ip());
            // Each address counts as a single host. For a private address, the network it belongs
            // to is added too, unless its prefix length is unknown (negative).
            list.add(ip, fullPrefix(ip));
            if (isPrivateNetwork(ip) && entry.prefixLength() >= 0) {
                // The network's own address, so the log shows it plainly.
                const QPair<QHostAddress, int> net =
                    QHostAddress::parseSubnet(ip.toString() + QLatin1Char('/') + QString::number(entry.prefixLength()));
                if (!net.first.isNull())
                    list.add(net.first, net.second);
            }
        }
    }
    return list;
}

bool AcceptList::allows(const QHostAddress &peer) const
{
    // The peer is normalised the way the stored networks were. The first network that contains it
    // allows it, and an empty list allows no one.
    const QHostAddress a = plain(peer);
    for (const auto &net : m_networks) {
        if (a.isInSubnet(net.first, net.second))
            return true;
    }
    return false;
}

QString AcceptList::describe() const
{
    QStringList parts;
    for (const auto &net : m_networks)
        parts << net.first.toString() + QLatin1Char('/') + QString::number(net.second);
    return parts.join(QStringLiteral(", "));
}
