// SPDX-License-Identifier: MIT
#pragma once

#include "server/AcceptList.h"
#include "server/ExportSlot.h"
#include "server/LinkSession.h"

#include <QList>
#include <QObject>
#include <QTcpServer>

class LinkSession;
class ServerLog;
class StoredCopy;

// Takes the connections of the editor's server link: each allowed one gets a
// LinkSession; anyone outside the accept list, or beyond the connections
// allowed at once, is closed without an answer and logged.
class LinkServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxConnections = 32;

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
    QList<LinkSession *> m_sessions;
};
