// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>
#include <functional>
#include <memory>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests: it reads each request
// (request line, headers, a Content-Length body), asks the handler for the
// answer, sends it (after a delay when asked) and closes the connection.
// Given a TLS configuration (certificate and key) it speaks HTTPS.
class HttpResponder : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Response
    {
        int status = 200;
        QByteArray contentType = "text/xml; charset=utf-8";
        QByteArray body;
        int delayMs = 0;
        QList<QPair<QByteArray, QByteArray>> headers; // more header lines
        // The Content-Length sent: -1 the body's own, -2 none (the body ends
        // with the connection), else this number whatever the body is.
        qint64 declaredLength = -1;
        // When above 0 the body goes out one byte at a time, one every trickleMs.
        int trickleMs = 0;
    };
    using Handler = std::function<Response(const Request &)>;

    explicit HttpResponder(Handler handler, const QSslConfiguration &tls = {}, QObject *parent = nullptr);
    // Connections still open (a reply still trickling) go without calling back.
    ~HttpResponder() override;

    quint16 port() const { return m_server->serverPort(); }
    // "http://127.0.0.1:PORT" + target ("https" with TLS).
    QString url(const QString &target) const;
    const QList<Request> &requests() const { return m_requests; }

private:
    void accept();
    void read(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
