// SPDX-License-Identifier: MIT
#include "server/ServerLog.h"

#include "base/Console.h"
#include "base/TNaplo.h"
#include "store/Utils.h"

#include <unistd.h>

ServerLog::ServerLog(TNaplo &log) : m_log(log), m_terminal(isatty(STDERR_FILENO) == 1)
{
    m_log.Enabled = true;
}

void ServerLog::line(const QString &text)
{
    // What peers send reaches the log: no control character (an escape
    // sequence, a line break) is written as it is, anywhere.
    const QString visible = VisibleText(text);
    m_log.AddLine(visible);
    if (m_terminal)
        Console::write(stderr, visible + QLatin1Char('\n'));
}
