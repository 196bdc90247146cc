// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "server/AcceptList.h"
#include "stage/StageView.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class GuardedTcpServer;
class LiveState;
class QTcpSocket;
class ServerLog;
class StageEvents;
class StageRenderer;
class StoredCopy;
struct HttpRequestHead;

// The members' stage view over HTTP: the pages of StageView, the program's
// own script and style sheets, what plays now (/live.json), and the pages'
// one open connection for news (/events, StageEvents); /version is what a
// page polls where that connection cannot be made.
// Read only and plain: GET and HEAD only (anything else 405), every answer
// with a Content-Security-Policy that allows no inline script or style, no
// file but the program's resources, errors as plain pages in the member's
// language. Each connection serves one request and is closed. Pages are
// built by a StageRenderer on a thread of their own; while answers not yet
// sent hold more than `MaxUnsent` bytes, a page is answered 503 instead.
class StageServer : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 MaxUnsent = 64 * 1024 * 1024;

    struct Options
    {
        Lyrics::Notation notation = Lyrics::Notation::German;
        QString neighbourTable; // the file that tells a device by its address
    };

    StageServer(const QString &databaseFile, StoredCopy &store, const LiveState &live, ServerLog &log,
                const AcceptList &accept, Options options, QObject *parent = nullptr);
    ~StageServer() override;

    // Opens the pages' connection to the database and listens.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    // Stops listening and building pages; returns once no page is being built.
    void stop();

private:
    struct Reply
    {
        int status = 200;
        QByteArray type = "text/html; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool cached = false; // the program's own files may be kept a while
    };
    struct Waiting
    {
        QPointer<QTcpSocket> socket;
        bool head = false; // HEAD: the answer without its body
        QList<QPair<QByteArray, QByteArray>> headers;
        StageRequest request; // for a page saying the server is busy
        QString stamp;
    };

    void requestArrived(QTcpSocket *socket, const HttpRequestHead &head, bool readable);
    void rendered(quint64 ticket, const StagePage &page);
    static Reply resource(const QString &path);
    static Reply pageReply(const StagePage &page);
    void send(QTcpSocket *socket, bool head, const Reply &reply);
    // The status line and header fields of `reply`; `length` -1 for none.
    static QByteArray headOf(const Reply &reply, qint64 length);

    StoredCopy &m_store;
    const LiveState &m_live;
    ServerLog &m_log;
    GuardedTcpServer *m_tcp = nullptr;
    StageRenderer *m_renderer = nullptr;
    StageEvents *m_events = nullptr;
    QHash<quint64, Waiting> m_waiting;
    quint64 m_nextTicket = 1;
};
