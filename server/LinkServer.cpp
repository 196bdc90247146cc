// SPDX-License-Identifier: MIT
#include "server/LinkServer.h"

#include "server/LinkSession.h"
#include "server/ServerLog.h"

#include <QTcpSocket>

LinkServer::LinkServer(StoredCopy &store, ServerLog &log, const AcceptList &accept, const QString &key, QObject *parent)
    : QObject(parent), m_store(store), m_log(log), m_accept(accept), m_key(key), m_throttled(log),
      m_gate(MaxPerAddress, MaxConnections)
{
    // One newConnection signal may stand for several queued sockets; the slot takes them all.
    connect(&m_server, &QTcpServer::newConnection, this, &LinkServer::newConnection);
}

LinkServer::~LinkServer()
{
    // The sessions are children of this object, so QObject's destructor deletes them after
    // m_sessions and m_gate are already destroyed. Cutting their signals here keeps their closed
    // handlers from running then.
    for (LinkSession *session : std::as_const(m_sessions))
        session->disconnect(this);
}

bool LinkServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (m_server.listen(address, port))
        return true;
    // `error` may be null when the caller does not want the reason.
    if (error)
        *error = m_server.errorString();
    return false;
}

void LinkServer::stop(const QString &why)
{
    m_server.close();
    // The list is copied and cleared first, and each session is disconnected before end. This way
    // the closed handler neither edits the hash being walked nor queues a second deletion of a
    // session deleted here.
    const QList<LinkSession *> sessions = m_sessions.values();
    m_sessions.clear();
    for (LinkSession *session : sessions) {
        session->disconnect(this);
        session->end(why);
        delete session;
    }
}

void LinkServer::newConnection()
{
    // The loop runs until the queue is empty.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const QString peer = AcceptList::plain(socket->peerAddress()).toString();
        ConnectionGate::Admission admission;
        // A peer outside the list keeps the default Admission, whose kind is Refused, and the gate
        // counts nothing for it.
        if (!m_accept.allows(socket->peerAddress()))
            admission.why = QStringLiteral("not in linkAcceptFrom");
        else
            admission = m_gate.admit(socket->peerAddress());
        if (admission.kind == ConnectionGate::Admission::Refused) {
            m_throttled.line(QStringLiteral("Refused %1: %2").arg(peer, admission.why));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (admission.kind == ConnectionGate::Admission::MakeWay) {
            if (LinkSession *idlest = m_sessions.value(admission.makeWay)) {
                const QString why = QStringLiteral("idle the longest of %1, it made way for %2").arg(MaxConnections).arg(peer);
                m_throttled.line(QStringLiteral("Closed %1: %2").arg(idlest->peer(), why));
                // The gate has already taken the idlest off its books. When that session's closed
                // handler runs, it removes the session from m_sessions, and the gate ignores the
                // repeated id.
                idlest->end(why);
            }
        }
        const ConnectionGate::Id id = admission.id;
        auto *session = new LinkSession(socket, m_store, m_exports, m_log, m_key, this);
        session->setLiveHandler(m_live);
        m_sessions.insert(id, session);
        // Only a whole message counts as useful, so a client that sends bytes without finishing a
        // message becomes the idlest.
        connect(session, &LinkSession::messageArrived, this, [this, id] { m_gate.touched(id); });
        connect(session, &LinkSession::closed, this, [this, session, id] {
            m_sessions.remove(id);
            m_gate.closed(id);
            session->deleteLater();
        });
    }
}
