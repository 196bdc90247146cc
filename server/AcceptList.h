// SPDX-License-Identifier: MIT
#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// Who may talk to the server: addresses and networks, from the setting
// acceptFrom ("127.0.0.1, 192.168.1.0/24, fd00::/8") or, without it, this
// machine and the private networks it is on. An IPv4 peer that reaches a
// dual-stack socket as ::ffff:a.b.c.d counts as a.b.c.d, and an IPv4-mapped
// network (::ffff:127.0.0.0/104) as the IPv4 network it maps (127.0.0.0/8);
// IPv6 networks stay IPv6 (::/0 is every IPv6 peer and no IPv4 one).
class AcceptList
{
public:
    static constexpr const char *Setting = "acceptFrom";
    // Who may use the link: the machine itself unless this setting widens it.
    static constexpr const char *LinkSetting = "linkAcceptFrom";

    // Reads a comma-separated list; false with `error` saying what is wrong
    // with the first entry that is neither an address nor a network, or that
    // can match no peer (multicast, unspecified, reserved).
    static bool parse(const QString &text, AcceptList &list, QString *error = nullptr);
    // Loopback, the machine's own addresses and the private (RFC 1918, unique
    // local, link-local) networks of its interfaces.
    static AcceptList machineDefault();
    // This machine's loopback addresses alone.
    static AcceptList loopback();

    bool allows(const QHostAddress &peer) const;
    bool isEmpty() const { return m_networks.isEmpty(); }
    // "127.0.0.1/32, 192.168.1.0/24" for the log.
    QString describe() const;

    // The peer as the list compares it: IPv4-mapped addresses as IPv4.
    static QHostAddress plain(const QHostAddress &peer);

private:
    static QPair<QHostAddress, int> plainNetwork(const QHostAddress &address, int prefix);
    void add(const QHostAddress &address, int prefix);

    QList<QPair<QHostAddress, int>> m_networks;
};
