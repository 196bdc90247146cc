// SPDX-License-Identifier: MIT
#include "exchange/LiveLeader.h"

#include <QEventLoop>

LiveLeader::LiveLeader(const Texts &texts, QObject *parent) : QObject(parent), m_link(texts)
{
    connect(&m_link, &LiveLink::finished, this, &LiveLeader::finished);
}

void LiveLeader::lead(const QString &host, quint16 port, const LiveStep &step)
{
    const Step s{host, port, step};
    // A step that waits for the same server is overtaken: only the latest counts.
    if (!m_waiting.isEmpty() && m_waiting.last().host == host && m_waiting.last().port == port)
        m_waiting.last() = s;
    else
        m_waiting.append(s);
    if (!m_link.isActive())
        next();
}

void LiveLeader::next()
{
    while (!m_waiting.isEmpty() && !m_link.isActive()) {
        m_current = m_waiting.takeFirst();
        m_link.start(m_current.host, m_current.port, m_current.step);
    }
}

void LiveLeader::finished(const Result &result)
{
    const LiveStep step = m_current.step;
    emit stepped(step, result);
    next();
}

Result LiveLeader::leadNow(const QString &host, quint16 port, const LiveStep &step)
{
    m_waiting.clear();
    if (m_link.isActive()) {
        QEventLoop loop;
        connect(&m_link, &LiveLink::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    m_current = Step{host, port, step};
    // send() runs its own loop; finished() sees nothing waiting afterwards.
    return m_link.send(host, port, step);
}
