// SPDX-License-Identifier: MIT
#include "server/ServerLog.h"

#include "base/Console.h"
#include "base/TNaplo.h"

#include <unistd.h>

ServerLog::ServerLog(TNaplo &log) : m_log(log), m_terminal(isatty(STDERR_FILENO) == 1)
{
    m_log.Enabled = true;
}

void ServerLog::line(const QString &text)
{
    m_log.AddLine(text);
    if (!m_terminal)
        return;
    Console::write(stderr, TNaplo::sanitise(text) + QLatin1Char('\n'));
}
