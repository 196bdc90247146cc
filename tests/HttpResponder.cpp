// SPDX-License-Identifier: MIT
#include "HttpResponder.h"

#include <QHostAddress>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

// m_tls is true only when the configuration carries a local certificate. A default-constructed
// QSslConfiguration has none, so the default argument gives plain HTTP.
HttpResponder::HttpResponder(Handler handler, const QSslConfiguration &tls, QObject *parent)
    : QObject(parent), m_tls(!tls.localCertificate().isNull()), m_handler(std::move(handler))
{
    // QSslServer derives from QTcpServer, so m_server can hold either kind. Everything after
    // construction uses only the QTcpServer interface.
    if (m_tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(tls);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // No port is given, so the system picks a free one, which port() then reports.
    if (!m_server->listen(QHostAddress::LocalHost))
        qFatal("HttpResponder: cannot listen on 127.0.0.1");
    // Over TLS a connection is pending once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &HttpResponder::accept);
}

// Members are destroyed in reverse order, so m_pending is gone before m_server and its child
// sockets. Cutting the sockets' connections to this first keeps their handlers, which use
// m_pending, from running during that teardown.
HttpResponder::~HttpResponder()
{
    for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

QString HttpResponder::url(const QString &target) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(QLatin1String(m_tls ? "https" : "http")).arg(port()).arg(target);
}

void HttpResponder::accept()
{
    // One signal can stand for several queued connections, so the loop drains them all.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The entry is removed before the socket is freed, so a later socket at the same
            // address starts with an empty buffer.
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpResponder::read(QTcpSocket *socket)
{
    // Runs on every readyRead and accumulates bytes until the whole request is in; operator[]
    // creates the empty buffer on the first call.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // Splitting on '\n' leaves a trailing '\r' on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request request;
    // For example, "GET /a?b HTTP/1.1" gives method "GET" and target "/a?b"; missing parts come
    // out empty through value().
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // colon > 0 skips lines with no name before the colon; a repeated header name keeps its
        // last value.
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // A missing or non-numeric Content-Length counts as 0.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // For example, headEnd 40 and length 5 need 49 bytes: 40 head bytes, 4 for the blank line and
    // 5 of body.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    // Every reply closes the connection, so one request per socket is expected.
    buffer.clear();
    m_requests.append(request);

    const Response response = m_handler(request);
    // Codes not listed get the reason phrase "Status".
    static const QHash<int, QByteArray> reasons = {
        {200, "OK"}, {307, "Temporary Redirect"}, {404, "Not Found"}, {500, "Internal Server Error"},
        {503, "Service Unavailable"}};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                      + reasons.value(response.status, "Status") + "\r\nContent-Type: " + response.contentType;
    if (response.declaredLength != -2)
        head += "\r\nContent-Length: "
                + QByteArray::number(response.declaredLength >= 0 ? response.declaredLength : response.body.size());
    for (const auto &[name, value] : response.headers)
        head += "\r\n" + name + ": " + value;
    head += "\r\nConnection: close\r\n\r\n";
    // These are copied out because send may run from a timer after read has returned and response
    // is gone.
    const QByteArray body = response.body;
    const int trickleMs = response.trickleMs;
    auto send = [socket, head, body, trickleMs] {
        if (trickleMs <= 0) {
            socket->write(head + body);
            socket->disconnectFromHost();
            return;
        }
        socket->write(head);
        // The timer is a child of the socket and uses it as context, so it dies with the socket.
        auto *drip = new QTimer(socket);
        // The counter is shared because the timeout lambda is stored as a copy. For example, body
        // "abc" at 50 ms sends one byte per tick; the fourth tick finds 3 sent, stops and closes.
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, body, sent] {
            if (*sent >= body.size()) {
                drip->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        drip->start(trickleMs);
    };
    // The socket is the context, so a socket deleted before the delay ends never gets the reply.
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, send);
    else
        send();
}
