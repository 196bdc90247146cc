// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QString>

class ServerLog;

// At most one line per interval for refused and closed connections, so a
// flood of them does not flood the log: the next line counts the ones left out.
class ThrottledLog
{
public:
    static constexpr int IntervalMs = 1000;

    explicit ThrottledLog(ServerLog &log) : m_log(log) {}

    void line(const QString &text);

private:
    ServerLog &m_log;
    QElapsedTimer m_lastLine;
    int m_unlogged = 0;
};
