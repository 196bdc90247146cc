// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class TNaplo;

// The server's activity: every line goes to the activity log in its home
// and, when the server runs in a terminal, to standard error as well (under
// systemd standard error is the journal, which the log already covers).
// Control characters are written as \xHH in both.
class ServerLog
{
public:
    explicit ServerLog(TNaplo &log);

    void line(const QString &text);

private:
    TNaplo &m_log;
    bool m_terminal = false;
};
