// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>
#include <map>

// Who gets one of a port's connections, so that no one address can starve
// the others: at most `perAddress` open from one address and `total` in all;
// when all are taken, the connection idle the longest (the one that has done
// nothing useful for the longest time) makes way for the new one. It knows
// no sockets: the caller closes what it is told to and reports back.
class ConnectionGate
{
public:
    using Id = quint64;

    struct Admission
    {
        enum Kind { Accepted, MakeWay, Refused };
        Kind kind = Refused;
        Id id = 0;      // the new connection's, unless refused
        Id makeWay = 0; // MakeWay: the connection to close now (already off the books)
        QString why;    // Refused: for the log
    };

    ConnectionGate(int perAddress, int total);

    // A new connection from `address` (IPv4-mapped addresses count as IPv4).
    Admission admit(const QHostAddress &address);
    // The connection did something useful: it is no longer the idlest.
    void touched(Id id);
    // The connection has ended; an id already off the books is ignored.
    void closed(Id id);

    int open() const { return int(m_open.size()); }
    int openFrom(const QHostAddress &address) const;
    int perAddress() const { return m_perAddress; }
    int total() const { return m_total; }

private:
    struct Entry
    {
        QString address;
        quint64 lastUseful = 0; // the order of the last useful thing it did
    };
    static QString keyOf(const QHostAddress &address);
    void remove(QHash<Id, Entry>::iterator it);

    int m_perAddress;
    int m_total;
    Id m_nextId = 1;
    quint64 m_clock = 0; // a counter, not a time: only the order matters
    QHash<Id, Entry> m_open;
    QHash<QString, int> m_fromAddress;
    // lastUseful → id: the idlest first.
    std::map<quint64, Id> m_byIdleness;
};
