// SPDX-License-Identifier: MIT
#include "server/ThrottledLog.h"

#include "server/ServerLog.h"

void ThrottledLog::line(const QString &text)
{
    // Counted from the last written line: with lines at 0, 300, 600 and 1100 ms, the one at 1100
    // carries "(and 2 more …)".
    if (m_lastLine.isValid() && m_lastLine.elapsed() < IntervalMs) {
        ++m_unlogged;
        return;
    }
    m_log.line(m_unlogged == 0 ? text
                               : text + QStringLiteral(" (and %1 more refused or closed since the last line)").arg(m_unlogged));
    m_unlogged = 0;
    m_lastLine.start();
}
