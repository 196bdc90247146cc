// SPDX-License-Identifier: MIT
#include "server/GuardedTcpServer.h"

#include "server/ServerLog.h"

#include <QTcpSocket>
#include <QTimer>

GuardedTcpServer::GuardedTcpServer(const AcceptList &accept, ServerLog &log, QObject *parent)
    : QTcpServer(parent), m_accept(accept), m_log(log)
{
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    QString refusal;
    if (!m_accept.allows(socket->peerAddress()))
        refusal = QStringLiteral("not in acceptFrom");
    else if (m_open >= MaxConnections)
        refusal = QStringLiteral("%1 connections are open already").arg(MaxConnections);
    if (!refusal.isEmpty()) {
        m_log.line(QStringLiteral("Refused %1 (stage view): %2").arg(AcceptList::plain(socket->peerAddress()).toString(), refusal));
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    // Connected before the HTTP server's own reader: this sees each arrival first.
    auto received = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::readyRead, socket, [socket, received] {
        *received += socket->bytesAvailable();
        if (*received > MaxBytes)
            socket->abort();
    });
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, &QTcpSocket::abort);
    deadline->start(LifetimeMs);
    addPendingConnection(socket);
}
