// SPDX-License-Identifier: MIT
#include "server/StageServer.h"

#include "lyrics/Rendering.h"
#include "server/GuardedTcpServer.h"
#include "server/ServerLog.h"
#include "server/StoredCopy.h"
#include "stage/AcceptLanguage.h"
#include "stage/NeighbourTable.h"
#include "stage/StageView.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {

const QByteArray Policy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                          "connect-src 'self'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// The cookies of a request: name → value.
QHash<QByteArray, QByteArray> cookiesOf(const QHttpServerRequest &request)
{
    QHash<QByteArray, QByteArray> cookies;
    for (const QByteArray &pair : request.value("Cookie").split(';')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0)
            cookies.insert(pair.left(eq).trimmed(), pair.mid(eq + 1).trimmed());
    }
    return cookies;
}

QByteArray cookie(const QByteArray &name, const QByteArray &value)
{
    return name + '=' + value + "; Path=/; Max-Age=31536000; SameSite=Strict; HttpOnly";
}

} // namespace

StageServer::StageServer(TDBMaint &db, StoredCopy &store, ServerLog &log, const AcceptList &accept, Options options,
                         QObject *parent)
    : QAbstractHttpServer(parent), m_db(db), m_store(store), m_log(log), m_options(std::move(options))
{
    m_tcp = new GuardedTcpServer(accept, log, this);
}

StageServer::~StageServer() = default;

bool StageServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (!m_tcp->listen(address, port)) {
        if (error)
            *error = m_tcp->errorString();
        return false;
    }
    bind(m_tcp);
    return true;
}

void StageServer::stop()
{
    m_tcp->close();
}

void StageServer::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}

bool StageServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    send(request, socket, answer(request));
    return true;
}

StageServer::Reply StageServer::answer(const QHttpServerRequest &request)
{
    const QHash<QByteArray, QByteArray> cookies = cookiesOf(request);
    const QUrlQuery query = request.query();

    // The language: the page's switch, else the one chosen before, else the browser's.
    StageRequest view;
    Reply reply;
    const QString lang = query.queryItemValue(QStringLiteral("lang"));
    if (lang == QLatin1String("hu") || lang == QLatin1String("en")) {
        view.language = lang == QLatin1String("hu") ? Texts::Hungarian : Texts::English;
        reply.headers.append({QByteArray("Set-Cookie"), cookie("lang", lang.toLatin1())});
    } else if (cookies.value("lang") == "hu" || cookies.value("lang") == "en") {
        view.language = cookies.value("lang") == "hu" ? Texts::Hungarian : Texts::English;
    } else {
        view.language = preferredLanguage(request.value("Accept-Language"));
    }
    view.light = cookies.value("theme") == "light";
    const QString stamp = m_store.current()->stamp;

    if (request.method() != QHttpServerRequest::Method::Get && request.method() != QHttpServerRequest::Method::Head) {
        const StagePage page = StageView::errorPage(405, Texts(view.language), stamp, view.light);
        reply.status = page.status;
        reply.body = page.html.toUtf8();
        reply.headers.append({QByteArray("Allow"), QByteArray("GET, HEAD")});
        return reply;
    }
    const QString path = request.url().path();
    if (path.startsWith(QLatin1String("/static/"))) {
        Reply file = resource(path);
        if (file.status == 200)
            return file;
    } else if (path == QLatin1String("/version")) {
        reply.type = "text/plain; charset=utf-8";
        reply.body = stamp.toLatin1();
        return reply;
    } else {
        view.path = path;
        view.query = query;
        static const QRegularExpression memberCookie(QStringLiteral("^member(\\d{1,9})$"));
        for (auto it = cookies.cbegin(); it != cookies.cend(); ++it) {
            const QRegularExpressionMatch m = memberCookie.match(QString::fromLatin1(it.key()));
            bool ok = false;
            const int member = it.value().toInt(&ok);
            if (m.hasMatch() && ok)
                view.chosen.insert(m.captured(1).toInt(), member);
        }
        const QHostAddress peer = AcceptList::plain(request.remoteAddress());
        if (peer.protocol() == QAbstractSocket::IPv4Protocol)
            view.deviceAddress = NeighbourTable::addressOf(m_options.neighbourTable, peer.toString());
        const StagePage page = StageView(m_db, m_options.notation).render(view, stamp);
        reply.status = page.status;
        reply.body = page.html.toUtf8();
        if (page.rememberBand >= 0)
            reply.headers.append({QByteArray("Set-Cookie"), cookie("member" + QByteArray::number(page.rememberBand),
                                                       QByteArray::number(page.rememberMember))});
        return reply;
    }
    const StagePage page = StageView::errorPage(404, Texts(view.language), stamp, view.light);
    reply.status = page.status;
    reply.body = page.html.toUtf8();
    return reply;
}

StageServer::Reply StageServer::resource(const QString &path)
{
    // A fixed set: nothing of the address reaches the file system.
    Reply reply;
    reply.cached = true;
    if (path == QLatin1String("/static/lyrics.css")) {
        reply.type = "text/css; charset=utf-8";
        reply.body = Lyrics::htmlStyleSheet().toUtf8();
        return reply;
    }
    static const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("stage.js"), "text/javascript; charset=utf-8"},
        {QStringLiteral("stage.css"), "text/css; charset=utf-8"},
    };
    for (const auto &file : files) {
        if (path != QLatin1String("/static/") + file.first)
            continue;
        QFile f(QStringLiteral(":/stage/") + file.first);
        if (f.open(QIODevice::ReadOnly)) {
            reply.type = file.second;
            reply.body = f.readAll();
            return reply;
        }
    }
    reply.status = 404;
    return reply;
}

void StageServer::send(const QHttpServerRequest &request, QTcpSocket *socket, const Reply &reply)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.type);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeHeader("Content-Security-Policy", Policy);
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("X-Frame-Options", "DENY");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Cache-Control", reply.cached ? "no-cache" : "no-store");
    responder.writeHeader("Connection", "close");
    for (const auto &header : reply.headers)
        responder.writeHeader(header.first, header.second);
    // HEAD: the headers of a GET, no body.
    responder.writeBody(request.method() == QHttpServerRequest::Method::Head ? QByteArray() : reply.body);
    socket->disconnectFromHost();
}
