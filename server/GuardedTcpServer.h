// SPDX-License-Identifier: MIT
#pragma once

#include "server/AcceptList.h"

#include <QTcpServer>

class ServerLog;

// The stage view's listening socket. Before the HTTP server sees a
// connection: a peer outside the accept list is closed without an answer
// (and logged), and so is one beyond the connections allowed at once; an
// allowed connection may send at most `MaxBytes` and lives at most
// `LifetimeMs`, so no request grows without bound or hangs on.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr qint64 MaxBytes = 16 * 1024;
    static constexpr int LifetimeMs = 10000;
    static constexpr int MaxConnections = 256;

    GuardedTcpServer(const AcceptList &accept, ServerLog &log, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    AcceptList m_accept;
    ServerLog &m_log;
    int m_open = 0;
};
