// SPDX-License-Identifier: MIT
#pragma once

#include "server/AcceptList.h"
#include "server/ConnectionGate.h"
#include "server/HttpRequestHead.h"
#include "server/ThrottledLog.h"

#include <QHash>
#include <QTcpServer>

class QTcpSocket;
class QTimer;
class ServerLog;

// The stage view's listening socket and the connections it keeps. Each
// connection carries one request. A peer outside the accept list is closed
// without an answer (and logged); the ConnectionGate decides who else gets a
// connection (at most `MaxPerAddress` from one address and `MaxConnections`
// in all, the idlest making way when all are taken). A request must arrive
// whole within `RequestMs` of the connection, however slowly its bytes
// trickle in; a connection may send at most `MaxBytes` and lives at most
// `LifetimeMs`, answer included. Nothing after the first request's head is
// read as a request.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr qint64 MaxBytes = 16 * 1024;
    static constexpr int RequestMs = 3000;
    static constexpr int LifetimeMs = 10000;
    static constexpr int MaxConnections = 256;
    static constexpr int MaxPerAddress = 16;

    GuardedTcpServer(const AcceptList &accept, ServerLog &log, QObject *parent = nullptr);

    // Bytes of answers the open connections have not sent yet.
    qint64 unsent() const;

    // The request of `socket` is whole and its answer is a stream of events:
    // it lives past `LifetimeMs` and still counts in the caps (and may be the
    // idlest that makes way). A peer that stops acknowledging what is sent
    // for `SilentPeerMs` is closed by the system.
    static constexpr int SilentPeerMs = 30000;
    void keepOpen(QTcpSocket *socket);
    // Closes `socket` at once, with `why` in the log.
    void drop(QTcpSocket *socket, const QString &why);

signals:
    // The request of `socket` has arrived whole (`readable`) or cannot be
    // read; the receiver answers on the socket and closes it.
    void requestArrived(QTcpSocket *socket, const HttpRequestHead &head, bool readable);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection
    {
        ConnectionGate::Id id = 0;
        QString peer; // for the log
        HttpHeadReader reader;
        qint64 received = 0;
        QTimer *requestDeadline = nullptr;
        QTimer *lifetime = nullptr;
    };
    void readyRead(QTcpSocket *socket);
    void logLimited(const QString &line);

    AcceptList m_accept;
    ThrottledLog m_throttled; // refused and closed connections
    ConnectionGate m_gate;
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<ConnectionGate::Id, QTcpSocket *> m_sockets;
};
