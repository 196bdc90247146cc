// SPDX-License-Identifier: MIT
#include "server/LinkServer.h"

#include "server/LinkSession.h"
#include "server/ServerLog.h"

#include <QTcpSocket>

LinkServer::LinkServer(StoredCopy &store, ServerLog &log, const AcceptList &accept, const QString &key, QObject *parent)
    : QObject(parent), m_store(store), m_log(log), m_accept(accept), m_key(key)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LinkServer::newConnection);
}

LinkServer::~LinkServer()
{
    for (LinkSession *session : std::as_const(m_sessions))
        session->disconnect(this);
}

bool LinkServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (m_server.listen(address, port))
        return true;
    if (error)
        *error = m_server.errorString();
    return false;
}

void LinkServer::stop(const QString &why)
{
    m_server.close();
    const QList<LinkSession *> sessions = m_sessions;
    m_sessions.clear();
    for (LinkSession *session : sessions) {
        session->disconnect(this);
        session->end(why);
        delete session;
    }
}

void LinkServer::newConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const QString peer = AcceptList::plain(socket->peerAddress()).toString();
        QString refusal;
        if (!m_accept.allows(socket->peerAddress()))
            refusal = QStringLiteral("not in linkAcceptFrom");
        else if (m_sessions.size() >= MaxConnections)
            refusal = QStringLiteral("%1 connections are open already").arg(MaxConnections);
        if (!refusal.isEmpty()) {
            m_log.line(QStringLiteral("Refused %1: %2").arg(peer, refusal));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *session = new LinkSession(socket, m_store, m_exports, m_log, m_key, this);
        session->setLiveHandler(m_live);
        m_sessions.append(session);
        connect(session, &LinkSession::closed, this, [this, session] {
            m_sessions.removeOne(session);
            session->deleteLater();
        });
    }
}
