// SPDX-License-Identifier: MIT
#include "exchange/LiveLink.h"

#include "base/texts/Texts.h"
#include "exchange/Tjsonutils.h"
#include "store/Utils.h"

#include <QEventLoop>
#include <QTcpSocket>

LiveLink::LiveLink(const Texts &texts, QObject *parent)
    : QObject(parent), m_texts(texts), m_key(QLatin1String(Tjsonutils::DefaultKey))
{
    // The deadline fires once for each step and is started again by start().
    m_deadline.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the deadline is a promise.
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_deadline.setInterval(Deadline);
    // If no answer comes in time, the step ends as failed, whatever state the connection is in.
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(Result::failed(message("liveNoAnswer"))); });
}

LiveLink::~LiveLink()
{
    if (m_socket) {
        // The socket's signals are cut off from this object first, so that abort() cannot call
        // back into an object that is being destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

QString LiveLink::message(const char *key) const
{
    // The text's %1 is filled with the "host:port" of the step under way.
    return m_texts.Text(key).arg(m_address);
}

bool LiveLink::start(const QString &host, quint16 port, const LiveStep &step)
{
    // Only one step runs at a time. The socket exists from start() until finish().
    if (m_socket)
        return false;
    if (m_desthost.isEmpty())
        m_desthost = LocalAddressText();
    m_address = host + QLatin1Char(':') + QString::number(port);
    m_step = step;
    // Each step gets a new editor-side protocol, with ServerLines::Limit as its largest document.
    m_protocol = std::make_unique<LinkProtocol>(LinkProtocol::Side::Editor, m_key, m_desthost, ServerLines::Limit);
    m_lines.clear();
    m_connected = false;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &LiveLink::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, &LiveLink::readyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &LiveLink::disconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &LiveLink::socketError);
    // The deadline starts before the connection attempt, so connecting counts toward it.
    m_deadline.start();
    m_socket->connectToHost(host, port);
    return true;
}

Result LiveLink::send(const QString &host, quint16 port, const LiveStep &step)
{
    // If start() refuses because a step is already running, this failure with an empty message is
    // what gets returned.
    Result result = Result::failed(QString());
    QEventLoop loop;
    const QMetaObject::Connection c = connect(this, &LiveLink::finished, &loop, [&](const Result &r) {
        result = r;
        loop.quit();
    });
    // The socket check skips the loop when the step already ended inside start(), because
    // otherwise the loop would wait for a finished() that has already gone.
    if (start(host, port, step) && m_socket)
        loop.exec();
    disconnect(c);
    return result;
}

void LiveLink::connected()
{
    m_connected = true;
    // One short line each way: no waiting for a fuller segment.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The lines are written with the CR LF that LinkProtocol leaves off.
    for (const QString &line : m_protocol->startLive(m_step).lines)
        m_socket->write(line.toUtf8() + "\r\n");
}

void LiveLink::readyRead()
{
    const QByteArray bytes = m_socket->readAll();
    m_lines.feed(bytes, [this](const QByteArray &line) {
        const LinkAnswer a = m_protocol->onLine(line);
        if (a.event == LinkAnswer::Live)
            finish(Result::done());
        else if (a.event == LinkAnswer::Failed)
            finish(Result::refused(m_texts.Text("liveBadAnswer").arg(m_address, a.why)));
        // Once finish() has cleared the socket, the callback returns false, so the rest of the
        // read is not fed to a protocol that has already been reset.
        return m_socket != nullptr;
    });
    // A line that never ends is no answer either.
    if (m_socket && m_lines.discarded() > 0)
        finish(Result::failed(m_texts.Text("liveBadAnswer").arg(m_address, QStringLiteral("a line too long"))));
}

void LiveLink::disconnected()
{
    // The server closes a step it does not take without a word.
    finish(Result::refused(message("liveRefused")));
}

void LiveLink::socketError()
{
    if (!m_socket)
        return;
    // Once connected, an error ends in disconnected().
    if (!m_connected)
        finish(Result::failed(m_texts.Text("liveUnreachable").arg(m_address, m_socket->errorString())));
}

void LiveLink::finish(const Result &result)
{
    // A second end to the same step, such as a timeout after an answer, does nothing.
    if (!m_socket)
        return;
    m_deadline.stop();
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    // The socket is deleted with deleteLater() because finish() can run inside one of its own
    // signals.
    socket->deleteLater();
    m_protocol.reset();
    // The signal goes out last, with isActive() already false, so a handler can start the next
    // step at once.
    emit finished(result);
}
