// SPDX-License-Identifier: MIT
#pragma once

#include "server/AcceptList.h"
#include "stage/StageQueries.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QPair>

class GuardedTcpServer;
class ServerLog;
class StoredCopy;
class TDBMaint;

// The members' stage view over HTTP: the pages of StageView, the program's
// own script and style sheets, and the version of the copy the pages poll.
// Read only and plain: GET and HEAD only (anything else 405), every answer
// with a Content-Security-Policy that allows no inline script or style, no
// file but the program's resources, errors as plain pages in the member's
// language. Each connection serves one request and is closed.
class StageServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    struct Options
    {
        Lyrics::Notation notation = Lyrics::Notation::German;
        QString neighbourTable; // the file that tells a device by its address
    };

    StageServer(TDBMaint &db, StoredCopy &store, ServerLog &log, const AcceptList &accept, Options options,
                QObject *parent = nullptr);
    ~StageServer() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    void stop();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Reply
    {
        int status = 200;
        QByteArray type = "text/html; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool cached = false; // the program's own files may be kept a while
    };
    Reply answer(const QHttpServerRequest &request);
    static Reply resource(const QString &path);
    void send(const QHttpServerRequest &request, QTcpSocket *socket, const Reply &reply);

    TDBMaint &m_db;
    StoredCopy &m_store;
    ServerLog &m_log;
    Options m_options;
    GuardedTcpServer *m_tcp = nullptr;
};
