// SPDX-License-Identifier: MIT
#include "testsupport/BrowserPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QWebSocket>

namespace {
// Bounds each wait on the browser: the target list, the WebSocket connecting, each DevTools answer
// and the load in open().
constexpr int AnswerMs = 15000;
}

BrowserPage::BrowserPage() = default;

// The socket goes first, then the browser is killed and reaped. The profile folder member is
// removed only after this body ends, so the browser no longer writes into it by then.
BrowserPage::~BrowserPage()
{
    if (m_socket)
        m_socket->abort();
    if (m_browser.state() != QProcess::NotRunning) {
        m_browser.kill();
        m_browser.waitForFinished(10000);
    }
}

bool BrowserPage::start()
{
    // 360 pixels wide; nothing fetched but the pages asked for. Port 0: the
    // browser picks its DevTools port and writes it into the profile.
    m_browser.start(QStringLiteral("chromium"),
                    {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                     QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + m_profile.path(),
                     QStringLiteral("--window-size=360,800"), QStringLiteral("--remote-debugging-address=127.0.0.1"),
                     QStringLiteral("--remote-debugging-port=0"), QStringLiteral("about:blank")});
    if (!m_browser.waitForStarted(10000)) {
        qWarning("chromium did not start: %s", qPrintable(m_browser.errorString()));
        return false;
    }
    // The browser writes this file some time after it starts, so it is polled for up to 30 s. Its
    // first line is the port; until the file exists the open fails and the poll tries again.
    QFile active(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
    QByteArray port;
    if (!QTest::qWaitFor([&] {
            if (active.open(QIODevice::ReadOnly)) {
                port = active.readLine().trimmed();
                active.close();
            }
            return !port.isEmpty();
        }, 30000)) {
        qWarning("chromium gave no DevTools port: %s", m_browser.readAllStandardError().constData());
        return false;
    }

    // The page's own WebSocket, from the browser's list of targets.
    QNetworkAccessManager network;
    // qWaitFor runs the event loop, which lets the request finish. A timeout here returns false
    // without a warning.
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(QString::fromLatin1(port))))));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, AnswerMs))
        return false;
    QString page;
    // Each target of type "page" overwrites the one before, so with several pages the last one
    // listed is used. A reply that is not a JSON array reads as empty and leads to the warning
    // below.
    for (const QJsonValue &target : QJsonDocument::fromJson(reply->readAll()).array())
        if (target[QLatin1String("type")].toString() == QLatin1String("page"))
            page = target[QLatin1String("webSocketDebuggerUrl")].toString();
    if (page.isEmpty()) {
        qWarning("chromium shows no page");
        return false;
    }
    m_socket = std::make_unique<QWebSocket>();
    m_socket->open(QUrl(page));
    if (!QTest::qWaitFor([&] { return m_socket->state() == QAbstractSocket::ConnectedState; }, AnswerMs))
        return false;
    // Each document that loads is counted, however it came.
    QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, [this](const QString &text) {
        // This handler stays connected for the socket's whole life, beside the short-lived ones in
        // call(); every message reaches both.
        if (QJsonDocument::fromJson(text.toUtf8())[QLatin1String("method")].toString() == QLatin1String("Page.loadEventFired"))
            ++m_loads;
    });
    // The Page domain sends its events only once enabled. Without this, no load event would
    // arrive, m_loads would stay 0 and open() would always time out.
    call(QStringLiteral("Page.enable"), {});
    return true;
}

// Ids start at 1 and rise, so each answer is matched to its request. Events carry no id, read as 0
// and are skipped. The handler refers to locals, so it must be disconnected before returning.
QJsonValue BrowserPage::call(const QString &method, const QJsonObject &params)
{
    if (!m_socket)
        return QJsonValue::Undefined;
    const int id = m_nextId++;
    QJsonValue result = QJsonValue::Undefined;
    bool answered = false;
    const QMetaObject::Connection c =
        QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, [&](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message[QLatin1String("id")].toInt() != id)
                return;
            answered = true;
            result = message[QLatin1String("result")];
        });
    m_socket->sendTextMessage(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}})
            .toJson(QJsonDocument::Compact)));
    // On a timeout the result stays Undefined, and an answer that comes later is dropped because
    // the handler is gone.
    if (!QTest::qWaitFor([&] { return answered; }, AnswerMs))
        qWarning("chromium did not answer %s", qPrintable(method));
    QObject::disconnect(c);
    return result;
}

bool BrowserPage::open(const QString &url)
{
    // Taken before navigating, so a load event that arrives while call() waits still counts.
    const int before = m_loads;
    // For the check that follows, the url is JSON-encoded as a one-element array and the brackets
    // are cut off, which leaves a quoted, escaped JS string: a"b becomes ["a\"b"], then "a\"b".
    call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
    // Loaded, and the document is the one asked for (not the end of an earlier load).
    return QTest::qWaitFor([&] { return m_loads > before; }, AnswerMs)
           && waitFor(QStringLiteral("document.readyState === 'complete' && location.href === %1")
                          .arg(QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)),
                      AnswerMs);
}

// returnByValue returns the JSON value itself. A failed call gives Undefined, and indexing
// Undefined gives Undefined again, so both the thrown and the unanswered case end as Undefined.
QJsonValue BrowserPage::evaluate(const QString &expression)
{
    const QJsonValue answer =
        call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                  {QStringLiteral("returnByValue"), true},
                                                  {QStringLiteral("awaitPromise"), true}});
    if (answer[QLatin1String("exceptionDetails")].isObject())
        return QJsonValue::Undefined;
    return answer[QLatin1String("result")][QLatin1String("value")];
}

bool BrowserPage::waitFor(const QString &expression, int timeoutMs)
{
    // A value that is not a JSON boolean counts as false. Each poll is a full round trip that can
    // itself wait AnswerMs, so a page that does not answer can stretch this past timeoutMs.
    return QTest::qWaitFor([&] { return evaluate(expression).toBool(); }, timeoutMs);
}

int BrowserPage::loads()
{
    // Counts only load events seen since start() connected the socket.
    return m_loads;
}
