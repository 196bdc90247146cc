// SPDX-License-Identifier: MIT
#include "server/AcceptList.h"

#include <QNetworkInterface>
#include <QStringList>

namespace {

bool isPrivateNetwork(const QHostAddress &a)
{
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
    return a.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
}

} // namespace

QHostAddress AcceptList::plain(const QHostAddress &peer)
{
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    if (mapped && peer.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(v4);
    QHostAddress a = peer;
    a.setScopeId(QString());
    return a;
}

void AcceptList::add(const QHostAddress &address, int prefix)
{
    const QPair<QHostAddress, int> net{plain(address), prefix};
    if (!m_networks.contains(net))
        m_networks.append(net);
}

bool AcceptList::parse(const QString &text, AcceptList &list, QString *error)
{
    AcceptList parsed;
    for (const QString &raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        QHostAddress address;
        if (entry.contains(QLatin1Char('/'))) {
            const QPair<QHostAddress, int> net = QHostAddress::parseSubnet(entry);
            if (net.first.isNull()) {
                if (error)
                    *error = entry;
                return false;
            }
            parsed.add(net.first, net.second);
        } else if (address.setAddress(entry)) {
            parsed.add(address, fullPrefix(plain(address)));
        } else {
            if (error)
                *error = entry;
            return false;
        }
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
        if (!iface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = plain(entry.ip());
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
