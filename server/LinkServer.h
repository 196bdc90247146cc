// SPDX-License-Identifier: MIT
#pragma once

#include "server/AcceptList.h"
#include "server/ConnectionGate.h"
#include "server/ExportSlot.h"
#include "server/LinkSession.h"
#include "server/ThrottledLog.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>

class LinkSession;
class ServerLog;
class StoredCopy;

// Takes the connections of the editor's server link: each allowed one gets a
// LinkSession; anyone outside the accept list is closed without an answer and
// logged. At most `MaxPerAddress` connections from one address and
// `MaxConnections` in all: when all are taken, the session that has gone the
// longest without a whole message makes way for the new one, so one address
// cannot lock the leader out.
class LinkServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxConnections = 32;
    static constexpr int MaxPerAddress = 8;

    LinkServer(StoredCopy &store, ServerLog &log, const AcceptList &accept, const QString &key,
               QObject *parent = nullptr);
    ~LinkServer() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    // Where the sessions' live steps go.
    void setLiveHandler(LinkSession::LiveHandler handler) { m_live = std::move(handler); }
    // Stops taking connections and ends the open ones (a transfer in progress is dropped).
    void stop(const QString &why);

private:
    void newConnection();

    StoredCopy &m_store;
    ServerLog &m_log;
    AcceptList m_accept;
    QString m_key;
    QTcpServer m_server;
    ExportSlot m_exports;
    LinkSession::LiveHandler m_live;
    ThrottledLog m_throttled; // refused connections
    ConnectionGate m_gate;
    QHash<ConnectionGate::Id, LinkSession *> m_sessions;
};
