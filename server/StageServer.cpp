// SPDX-License-Identifier: MIT
#include "server/StageServer.h"

#include "lyrics/Rendering.h"
#include "server/GuardedTcpServer.h"
#include "server/HttpRequestHead.h"
#include "server/LiveState.h"
#include "server/ServerLog.h"
#include "server/StageEvents.h"
#include "server/StageRenderer.h"
#include "server/StoredCopy.h"
#include "stage/AcceptLanguage.h"
#include "stage/StagePart.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

// Sent with every answer: only scripts, styles, images and connections (the event stream, fetches)
// from the server itself; no inline script and no framing by other sites.
const QByteArray Policy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                          "connect-src 'self'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// The cookies of a request: name → value.
QHash<QByteArray, QByteArray> cookiesOf(const HttpRequestHead &head)
{
    // Pairs split at ';', each at its first '='; a pair without a name or '=' is skipped, a
    // repeated name keeps the last value, and values are not decoded.
    QHash<QByteArray, QByteArray> cookies;
    for (const QByteArray &pair : head.value("Cookie").split(';')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0)
            cookies.insert(pair.left(eq).trimmed(), pair.mid(eq + 1).trimmed());
    }
    return cookies;
}

QByteArray cookie(const QByteArray &name, const QByteArray &value)
{
    // Max-Age 31536000 seconds is 365 days; HttpOnly hides the cookie from the page's scripts.
    return name + '=' + value + "; Path=/; Max-Age=31536000; SameSite=Strict; HttpOnly";
}

QByteArray reasonOf(int status)
{
    // Only these statuses have their own reason text; any other is sent as "Internal Server Error"
    // with its own number.
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

// The member's instrument and capo: the page's choice, remembered (a cookie, so
// every page is drawn for them without a round trip), else the one remembered;
// a value the view does not know is C and 0.
void choosePart(const QUrlQuery &query, const QHash<QByteArray, QByteArray> &cookies, StageRequest &view,
                QList<QPair<QByteArray, QByteArray>> &headers)
{
    // The query wins over the cookie; with neither, the text is empty.
    const QString instrument = query.hasQueryItem(QStringLiteral("instrument"))
                                   ? query.queryItemValue(QStringLiteral("instrument"))
                                   : QString::fromLatin1(cookies.value("instrument"));
    // A negative answer means the view does not know the instrument, and the request keeps its
    // default one.
    if (StagePart::writtenAbove(instrument) >= 0)
        view.instrument = instrument;
    // capoOf is negative for a value it cannot read; the view then uses 0, but nothing is
    // remembered.
    const int capo = StagePart::capoOf(query.hasQueryItem(QStringLiteral("capo")) ? query.queryItemValue(QStringLiteral("capo"))
                                                                                   : QString::fromLatin1(cookies.value("capo")));
    view.capo = qMax(capo, 0);
    // Remembered only when the query named an instrument the request now holds; a cookie value is
    // never written back.
    if (query.hasQueryItem(QStringLiteral("instrument")) && view.instrument == instrument)
        headers.append({QByteArray("Set-Cookie"), cookie("instrument", instrument.toLatin1())});
    if (query.hasQueryItem(QStringLiteral("capo")) && capo >= 0)
        headers.append({QByteArray("Set-Cookie"), cookie("capo", QByteArray::number(capo))});
}

} // namespace

StageServer::StageServer(const QString &databaseFile, StoredCopy &store, const LiveState &live, ServerLog &log,
                         const AcceptList &accept, Options options, QObject *parent)
    : QObject(parent), m_store(store), m_live(live), m_log(log)
{
    // Parented to this, as are the events and the renderer, so all go with this server.
    m_tcp = new GuardedTcpServer(accept, log, this);
    connect(m_tcp, &GuardedTcpServer::requestArrived, this, &StageServer::requestArrived);
    m_events = new StageEvents(*m_tcp, this);
    // The JSON and the stamp are read when the signal arrives, so followers get the state as it is
    // then.
    connect(&live, &LiveState::changed, m_events, [this] { m_events->liveChanged(m_live.json()); });
    connect(&store, &StoredCopy::replaced, m_events, [this] { m_events->copyChanged(m_store.current()->stamp); });
    m_renderer = new StageRenderer(databaseFile, options.notation, options.neighbourTable, this);
    connect(m_renderer, &StageRenderer::rendered, this, &StageServer::rendered);
}

StageServer::~StageServer()
{
    stop();
}

bool StageServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    QString why;
    // The renderer opens first, so the socket never listens for pages that could not be built.
    if (!m_renderer->start(&why)) {
        if (error)
            *error = QStringLiteral("the pages cannot read the database: ") + why;
        return false;
    }
    if (!m_tcp->listen(address, port)) {
        if (error)
            *error = m_tcp->errorString();
        return false;
    }
    return true;
}

void StageServer::stop()
{
    // Closed to new connections first, then the renderer stopped (its queue dropped), then the
    // waiting answers forgotten, so a rendered() already queued finds no ticket.
    m_tcp->close();
    m_renderer->stop();
    m_waiting.clear();
}

void StageServer::requestArrived(QTcpSocket *socket, const HttpRequestHead &head, bool readable)
{
    const QHash<QByteArray, QByteArray> cookies = cookiesOf(head);
    const QUrlQuery query(head.url);

    // The language: the page's switch, else the one chosen before, else the browser's.
    StageRequest view;
    Reply reply;
    const QString lang = query.queryItemValue(QStringLiteral("lang"));
    // Only "hu" and "en" are taken: a query value is remembered in a cookie, a cookie value is
    // used without writing it again, and otherwise the browser's Accept-Language decides.
    if (lang == QLatin1String("hu") || lang == QLatin1String("en")) {
        view.language = lang == QLatin1String("hu") ? Texts::Hungarian : Texts::English;
        reply.headers.append({QByteArray("Set-Cookie"), cookie("lang", lang.toLatin1())});
    } else if (cookies.value("lang") == "hu" || cookies.value("lang") == "en") {
        view.language = cookies.value("lang") == "hu" ? Texts::Hungarian : Texts::English;
    } else {
        view.language = preferredLanguage(head.value("Accept-Language"));
    }
    // Only the exact value "light" chooses the light theme; the cookie is only read here.
    view.light = cookies.value("theme") == "light";
    choosePart(query, cookies, view, reply.headers);
    // Read once, so every part of this answer names the same version of the copy.
    const QString stamp = m_store.current()->stamp;
    const bool headOnly = head.method == "HEAD";

    // A fresh reply replaces the one built so far, so the cookies gathered above are not sent with
    // an error.
    if (!readable) {
        reply = pageReply(StageView::errorPage(400, Texts(view.language), stamp, view.light));
        send(socket, false, reply);
        return;
    }
    // HEAD is answered as GET without a body.
    if (head.method != "GET" && !headOnly) {
        reply = pageReply(StageView::errorPage(405, Texts(view.language), stamp, view.light));
        reply.headers.append({QByteArray("Allow"), QByteArray("GET, HEAD")});
        send(socket, false, reply);
        return;
    }
    const QString path = head.url.path();
    // A /static/ path that is not one of the fixed files falls through to the 404 below.
    if (path.startsWith(QLatin1String("/static/"))) {
        const Reply file = resource(path);
        if (file.status == 200) {
            send(socket, headOnly, file);
            return;
        }
    } else if (path == QLatin1String("/version")) {
        reply.type = "text/plain; charset=utf-8";
        reply.body = stamp.toLatin1();
        send(socket, headOnly, reply);
        return;
    } else if (path == QLatin1String("/live.json")) {
        reply.body = m_live.json();
        reply.status = reply.body.isEmpty() ? 204 : 200;
        reply.type = "application/json";
        send(socket, headOnly, reply);
        return;
    } else if (path == QLatin1String("/events")) {
        reply.type = "text/event-stream";
        if (headOnly) {
            socket->write(headOf(reply, -1));
            socket->disconnectFromHost();
        } else {
            m_events->follow(socket, headOf(reply, -1), m_live.json(), stamp);
        }
        return;
    } else {
        // Every other path is a page, built on the renderer's thread.
        view.path = path;
        view.query = query;
        // "member12=4" gives chosen[12] = 4; at most 9 digits keep the band within int
        // (999999999), and a value that is not a number is skipped.
        static const QRegularExpression memberCookie(QStringLiteral("^member(\\d{1,9})$"));
        for (auto it = cookies.cbegin(); it != cookies.cend(); ++it) {
            const QRegularExpressionMatch m = memberCookie.match(QString::fromLatin1(it.key()));
            bool ok = false;
            const int member = it.value().toInt(&ok);
            if (m.hasMatch() && ok)
                view.chosen.insert(m.captured(1).toInt(), member);
        }
        // Tickets pair a built page with its socket in rendered(); each request takes the next
        // one.
        const quint64 ticket = m_nextTicket++;
        m_waiting.insert(ticket, {socket, headOnly, reply.headers, view, stamp});
        // The peer goes with the job so that the neighbour table is read on the renderer's thread.
        m_renderer->render({ticket, view, stamp, socket->peerAddress()});
        return;
    }
    const Reply missing = pageReply(StageView::errorPage(404, Texts(view.language), stamp, view.light));
    send(socket, headOnly, missing);
}

void StageServer::rendered(quint64 ticket, const StagePage &page)
{
    // take() removes the entry; a ticket no longer waiting, after stop(), yields an empty entry
    // that fails the socket test below.
    const Waiting waiting = m_waiting.take(ticket);
    // Dropped meanwhile (its deadline, or it made way for another).
    if (!waiting.socket || waiting.socket->state() != QAbstractSocket::ConnectedState)
        return;
    Reply reply = pageReply(page);
    // The limit counts all answers not yet sent on every connection, plus this page; over it, a
    // small 503 goes out instead, with Retry-After 2.
    if (m_tcp->unsent() + reply.body.size() > MaxUnsent) {
        m_log.line(QStringLiteral("Busy (stage view): answers of %1 bytes are not sent yet").arg(m_tcp->unsent()));
        reply = pageReply(StageView::errorPage(503, Texts(waiting.request.language), waiting.stamp, waiting.request.light));
        reply.headers.append({QByteArray("Retry-After"), QByteArray("2")});
        send(waiting.socket, waiting.head, reply);
        return;
    }
    // The cookies chosen at request time come after the page's own headers.
    reply.headers += waiting.headers;
    // The page asks to remember a member for a band: the cookie memberB=M comes back as
    // view.chosen on later requests.
    if (page.rememberBand >= 0)
        reply.headers.append({QByteArray("Set-Cookie"), cookie("member" + QByteArray::number(page.rememberBand),
                                                               QByteArray::number(page.rememberMember))});
    send(waiting.socket, waiting.head, reply);
}

// Type and caching stay at the Reply defaults.
StageServer::Reply StageServer::pageReply(const StagePage &page)
{
    Reply reply;
    reply.status = page.status;
    reply.body = page.html.toUtf8();
    return reply;
}

StageServer::Reply StageServer::resource(const QString &path)
{
    // A fixed set: nothing of the address reaches the file system.
    Reply reply;
    // "no-cache" in headOf: the browser may keep the file but must ask again before using it.
    reply.cached = true;
    // This style sheet is built in code, not read from a file.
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
        // ":/" is Qt's resource system: the files are built into the program.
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

QByteArray StageServer::headOf(const Reply &reply, qint64 length)
{
    // 503 gives "HTTP/1.1 503 Service Unavailable".
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    const auto field = [&bytes](const QByteArray &name, const QByteArray &value) {
        bytes += name + ": " + value + "\r\n";
    };
    // A 204 has no body to describe.
    if (reply.status != 204)
        field("Content-Type", reply.type);
    // A negative length, as for the event stream, leaves out Content-Length.
    if (length >= 0 && reply.status != 204)
        field("Content-Length", QByteArray::number(length));
    field("Content-Security-Policy", Policy);
    field("X-Content-Type-Options", "nosniff");
    field("X-Frame-Options", "DENY");
    field("Referrer-Policy", "no-referrer");
    field("Cache-Control", reply.cached ? "no-cache" : "no-store");
    // Every answer ends its connection: send() disconnects after writing.
    field("Connection", "close");
    // Extra headers come last and in order, each on its own line, so several Set-Cookie headers
    // all go out.
    for (const auto &header : reply.headers)
        field(header.first, header.second);
    bytes += "\r\n";
    return bytes;
}

void StageServer::send(QTcpSocket *socket, bool head, const Reply &reply)
{
    // The length is the body's even for HEAD, as GET would have it.
    QByteArray bytes = headOf(reply, reply.body.size());
    // HEAD: the headers of a GET, no body.
    if (!head)
        bytes += reply.body;
    socket->write(bytes);
    // disconnectFromHost closes only after the bytes written are sent.
    socket->disconnectFromHost();
}
