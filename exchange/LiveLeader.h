// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/LiveLink.h"

#include <QList>
#include <QObject>
#include <QString>

// The leader's steps in the order they were made: one goes out at once, the
// next once the server has answered it. Of the steps that wait meanwhile only
// the latest for the same server is kept, so a quick run of key presses ends
// where the keys ended and never arrives out of order. No widgets.
class LiveLeader : public QObject
{
    Q_OBJECT
public:
    explicit LiveLeader(const Texts &texts, QObject *parent = nullptr);

    void setKey(const QString &key) { m_link.setKey(key); }
    void setDeadline(int ms) { m_link.setDeadline(ms); }

    // Sends `step` to host:port after the steps before it.
    void lead(const QString &host, quint16 port, const LiveStep &step);
    // A step is under way or waits.
    bool isBusy() const { return m_link.isActive() || !m_waiting.isEmpty(); }
    // Drops what waits, lets the step under way end, then sends `step` and
    // waits for its answer on an event loop of its own (the window closes).
    Result leadNow(const QString &host, quint16 port, const LiveStep &step);

signals:
    // A step has ended: taken (done), refused or failed.
    void stepped(const LiveStep &step, const Result &result);

private:
    struct Step
    {
        QString host;
        quint16 port = 0;
        LiveStep step;
    };
    void next();
    void finished(const Result &result);

    LiveLink m_link;
    Step m_current;
    QList<Step> m_waiting;
};
