// SPDX-License-Identifier: MIT
#include "server/ConnectionGate.h"

#include "server/AcceptList.h"

ConnectionGate::ConnectionGate(int perAddress, int total) : m_perAddress(perAddress), m_total(total) {}

QString ConnectionGate::keyOf(const QHostAddress &address)
{
    // Counts are kept per normalised address text, so an IPv4 peer and its IPv4-mapped form share
    // one count.
    return AcceptList::plain(address).toString();
}

int ConnectionGate::openFrom(const QHostAddress &address) const
{
    return m_fromAddress.value(keyOf(address));
}

ConnectionGate::Admission ConnectionGate::admit(const QHostAddress &address)
{
    Admission admission;
    const QString key = keyOf(address);
    // The per-address limit is checked before anything is evicted, so a refused peer never costs
    // another connection its place.
    if (m_fromAddress.value(key) >= m_perAddress) {
        admission.why = QStringLiteral("%1 connections from this address are open already").arg(m_perAddress);
        return admission;
    }
    if (m_total <= 0) {
        admission.why = QStringLiteral("no connections are allowed");
        return admission;
    }
    admission.kind = Admission::Accepted;
    // When the gate is full, the connection with the oldest touch (the smallest clock key) is
    // closed to make way, and the caller is told its id.
    if (m_open.size() >= m_total) {
        admission.kind = Admission::MakeWay;
        admission.makeWay = m_byIdleness.begin()->second;
        remove(m_open.find(admission.makeWay));
    }
    admission.id = m_nextId++;
    // The clock only grows, so each connection has its own key in the idleness order.
    const quint64 now = ++m_clock;
    m_open.insert(admission.id, {key, now});
    m_byIdleness.emplace(now, admission.id);
    ++m_fromAddress[key];
    return admission;
}

void ConnectionGate::touched(Id id)
{
    const auto it = m_open.find(id);
    if (it == m_open.end())
        return;
    // The connection is re-keyed with a new clock value, which moves it to the back of the
    // eviction order. Ids that are not open are ignored.
    m_byIdleness.erase(it->lastUseful);
    it->lastUseful = ++m_clock;
    m_byIdleness.emplace(it->lastUseful, id);
}

void ConnectionGate::closed(Id id)
{
    const auto it = m_open.find(id);
    if (it != m_open.end())
        remove(it);
}

void ConnectionGate::remove(QHash<Id, Entry>::iterator it)
{
    m_byIdleness.erase(it->lastUseful);
    const auto from = m_fromAddress.find(it->address);
    // An address's count is erased when it reaches zero, so openFrom then returns 0 for it.
    if (from != m_fromAddress.end() && --from.value() <= 0)
        m_fromAddress.erase(from);
    m_open.erase(it);
}
