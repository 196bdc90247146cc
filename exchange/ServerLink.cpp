// SPDX-License-Identifier: MIT
#include "exchange/ServerLink.h"

#include "base/texts/Texts.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportWorker.h"
#include "exchange/LinkProtocol.h"
#include "exchange/Tjsonutils.h"
#include "store/Utils.h"

#include <QTcpSocket>

// An empty key, as Cancelled has, gives no message at all. ConnectFailed always appends the detail
// in brackets, even an empty one; any other status adds the trimmed detail on its own line after
// CR LF, and only when it is not blank.
QString ServerResult::message(const Texts &texts) const
{
    if (key.isEmpty())
        return {};
    QString text = texts.Text(key);
    if (status == ConnectFailed)
        return text + QLatin1String(" [") + detail + QLatin1Char(']');
    if (!detail.trimmed().isEmpty())
        text += QLatin1String("\r\n") + detail.trimmed();
    return text;
}

// The key starts as Tjsonutils::DefaultKey until setKey replaces it; the three timers pace
// outgoing lines, bound the silence of the server, and delay an export's success.
ServerLink::ServerLink(QObject *parent) : QObject(parent), m_key(QLatin1String(Tjsonutils::DefaultKey))
{
    m_sendTimer.setSingleShot(true);
    // A coarse timer may fire early; the pause is a floor.
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    m_sendTimer.setInterval(SendPause);
    connect(&m_sendTimer, &QTimer::timeout, this, &ServerLink::writeNextLine);
    tmrTimeout.setSingleShot(true);
    tmrTimeout.setInterval(m_timeoutInterval);
    connect(&tmrTimeout, &QTimer::timeout, this, &ServerLink::tmrTimeoutTimer);
    tmrMessagedlg.setSingleShot(true);
    tmrMessagedlg.setTimerType(Qt::PreciseTimer);
    tmrMessagedlg.setInterval(MessagedlgInterval);
    connect(&tmrMessagedlg, &QTimer::timeout, this, &ServerLink::tmrMessagedlgTimer);
}

// The worker's signals to this object are cut before waiting, so importFinished cannot run on a
// link being destroyed; the socket is then dropped rather than kept open.
ServerLink::~ServerLink()
{
    if (m_worker) {
        m_worker->disconnect(this);
        m_worker->wait();
    }
    detachSocket(false);
}

void ServerLink::setTimeoutInterval(int ms)
{
    m_timeoutInterval = ms;
    tmrTimeout.setInterval(ms);
}

QString ServerLink::address() const
{
    return m_host + QLatin1Char(':') + QString::number(m_port);
}

bool ServerLink::startServerExport(TDBMaint &db, const QString &host, quint16 port)
{
    if (isActive())
        return false;
    FullDbDocumentResult doc = buildFullDbDocument(db);
    // A document that cannot be built still ends through finished(), with host and port set so the
    // result and address() read right; true is returned because a transfer was started and has
    // ended.
    if (!doc.ok()) {
        m_upload = true;
        m_host = host;
        m_port = port;
        finish(ServerResult::ExportFailed, "expFailed", doc.error);
        return true;
    }
    return startExport(doc.text, host, port);
}

bool ServerLink::startExport(const QString &document, const QString &host, quint16 port)
{
    if (isActive())
        return false;
    // Shared with LinkProtocol through startExport(m_document), so the parts live as long as
    // either side holds them.
    m_document = std::make_shared<const DocumentParts>(document);
    return begin(true, host, port);
}

bool ServerLink::startServerImport(const QString &databaseFile, const ImportOptions &options, const QString &host,
                                   quint16 port)
{
    if (isActive())
        return false;
    m_databaseFile = databaseFile;
    m_importOptions = options;
    // Cleared so receivedDocument() only ever shows what this import received.
    m_received.clear();
    return begin(false, host, port);
}

bool ServerLink::begin(bool upload, const QString &host, quint16 port)
{
    // The connection a finished transfer left open goes first.
    detachSocket(false);
    m_upload = upload;
    m_host = host;
    m_port = port;
    // A fresh protocol per transfer, so nothing of the last one carries over; it takes the key at
    // this moment, so setKey only affects later transfers.
    m_protocol = std::make_unique<LinkProtocol>(LinkProtocol::Side::Editor, m_key, LocalAddressText(), MaxMessageSize);
    m_lines.clear();
    m_connected = false;
    m_busy = true;
    m_state = State::Transfer;

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &ServerLink::ApdWsWsConnect);
    connect(m_socket, &QTcpSocket::disconnected, this, &ServerLink::ApdWsWsDisconnect);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServerLink::ApdWsTriggerAvail);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ServerLink::ApdWsError);
    // The time-out covers the connect: without a connected signal in time, tmrTimeoutTimer ends
    // the transfer with ConnectFailed.
    tmrTimeout.start(m_timeoutInterval);
    m_socket->connectToHost(host, port);
    return true;
}

bool ServerLink::cancel()
{
    if (m_state != State::Transfer)
        return false;
    // The empty key makes message() return nothing for a cancel.
    finish(ServerResult::Cancelled, "");
    return true;
}

void ServerLink::closeConnection()
{
    if (!m_socket)
        return;
    // flush() pushes bytes already handed to the socket; waiting is capped at one second.
    m_socket->flush();
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
}

// --- events -------------------------------------------------------------------

void ServerLink::ApdWsWsConnect()
{
    // The time-out is stopped here and started again by act() once the first lines are queued.
    tmrTimeout.stop();
    m_connected = true;
    // One small line at a time each way: no waiting for a fuller segment.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_upload) {
        emit progress(0, m_document->count());
        act(m_protocol->startExport(m_document));
    } else {
        act(m_protocol->startImport());
    }
}

void ServerLink::ApdWsWsDisconnect()
{
    // In Closing or Importing m_busy is already false, so a server going away then lets the
    // export's success timer or the running import finish as usual.
    if (m_state == State::Idle)
        return;
    tmrTimeout.stop();
    // After CMPCPOSTEND or RSYNC the server may go: the transfer ends as it would.
    if (m_busy)
        finish(ServerResult::Disconnected, m_upload ? "expFailed" : "impFailed");
}

void ServerLink::ApdWsError()
{
    // Errors once connected end in a disconnect; one while connecting means
    // the server is not there, which the time-out would only say later.
    if (m_state == State::Transfer && !m_connected)
        finish(ServerResult::ConnectFailed, "connectFailed", address());
}

void ServerLink::ApdWsTriggerAvail()
{
    // Read even when no transfer runs, so bytes never pile up in the socket.
    const QByteArray bytes = m_socket->readAll();
    // Once the parts are through, what the server still says changes nothing.
    if (m_state != State::Transfer)
        return;
    // The callback returns false as soon as a line moved the state out of Transfer, which stops
    // feed() from handing on later lines.
    m_lines.feed(bytes, [this](const QByteArray &line) {
        act(m_protocol->onLine(line));
        // A line that ended the transfer leaves the rest unread.
        return m_state == State::Transfer;
    });
}

void ServerLink::tmrTimeoutTimer()
{
    // Fires after m_timeoutInterval of silence while connecting or between answers; act() stops it
    // whenever the transfer moves on.
    if (m_state == State::Transfer)
        finish(ServerResult::ConnectFailed, "connectFailed", address());
}

void ServerLink::tmrMessagedlgTimer()
{
    // Runs MessagedlgInterval after the Sent answer; finish() keeps the connection open for
    // Exported.
    finish(ServerResult::Exported, "expSuccess");
}

// --- steps --------------------------------------------------------------------

void ServerLink::act(const LinkAnswer &answer)
{
    // Anything but an ignored message is an answer: the time-out counts afresh.
    if (answer.event == LinkAnswer::Ignored)
        return;
    // Restarted below only for answers that keep the transfer going; Failed, Sent and Received
    // leave it stopped.
    tmrTimeout.stop();
    if (answer.event == LinkAnswer::Progress || answer.total > 0)
        emit progress(answer.done, answer.total);
    switch (answer.event) {
    case LinkAnswer::Failed:
        // An upload fails with expFailed and a download with msgFailed; the protocol's reason
        // becomes the detail.
        finish(ServerResult::InvalidMessage, m_upload ? "expFailed" : "msgFailed", answer.why);
        return;
    case LinkAnswer::Sent:
        // Clearing m_busy and leaving Transfer makes a later disconnect harmless and makes
        // cancel() return false.
        m_busy = false;
        m_state = State::Closing;
        tmrMessagedlg.start();
        return;
    case LinkAnswer::Received: {
        m_busy = false;
        m_state = State::Importing;
        emit importing();
        // The document is taken before the answer lines are queued; the import starts only after a
        // line is written, so the server gets its answer before the database work begins.
        m_received = QString::fromUtf8(m_protocol->takeDocument());
        for (const QString &line : answer.lines)
            sendServerLine(line, [this] { startImport(m_received); });
        return;
    }
    default:
        break;
    }
    // Any other answer: its lines are queued and the server gets a fresh time-out to reply.
    for (const QString &line : answer.lines)
        sendServerLine(line);
    tmrTimeout.start(m_timeoutInterval);
}

void ServerLink::sendServerLine(const QString &line, std::function<void()> after)
{
    // CR LF ends each line. The timer is started only when it is idle, so lines queued together
    // still keep the pause between them.
    m_outbox.append({line.toUtf8() + "\r\n", std::move(after)});
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
}

void ServerLink::writeNextLine()
{
    if (m_outbox.isEmpty())
        return;
    // Each write is followed by a fresh pause: three lines queued at once go out about 100, 200
    // and 300 ms later.
    Outgoing next = m_outbox.takeFirst();
    // A server that has already gone gets nothing; the transfer ends as it would.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(next.bytes);
    if (!m_outbox.isEmpty())
        m_sendTimer.start();
    // `after` runs even when the line could not be written, so a queued import still starts.
    if (next.after)
        next.after();
}

void ServerLink::startImport(const QString &document)
{
    // Parented to this link; m_worker is a QPointer and becomes null if the thread object is
    // deleted.
    auto *worker = new TPcGetThread(m_databaseFile, document, m_importOptions, this);
    m_worker = worker;
    connect(worker, &QThread::finished, this, &ServerLink::importFinished);
    worker->start();
}

void ServerLink::importFinished()
{
    TPcGetThread *worker = m_worker;
    if (!worker)
        return;
    // The result is copied before deleteLater(), and m_worker is cleared so a second finished
    // signal does nothing.
    const ImportResult result = worker->result();
    worker->deleteLater();
    m_worker = nullptr;
    if (result.ok())
        finish(ServerResult::Imported, "impSuccess", result.skippedReport);
    else
        finish(ServerResult::ImportFailed, "impFailed", result.report);
}

void ServerLink::finish(ServerResult::Status status, const char *key, const QString &detail)
{
    // Every timer is stopped and queued lines are dropped, so nothing of this transfer fires after
    // finished().
    tmrTimeout.stop();
    tmrMessagedlg.stop();
    m_sendTimer.stop();
    m_outbox.clear();
    m_busy = false;
    // The state is Idle before finished() is emitted, so a slot may start the next transfer at
    // once.
    m_state = State::Idle;
    // A finished transfer leaves the connection open; a failed one drops it.
    detachSocket(status == ServerResult::Exported || status == ServerResult::Imported
                 || status == ServerResult::ImportFailed);
    m_document.reset();

    ServerResult result;
    result.status = status;
    result.upload = m_upload;
    result.key = QLatin1String(key);
    result.detail = detail;
    emit finished(result);
}

void ServerLink::detachSocket(bool keepOpen)
{
    if (!m_socket)
        return;
    // Cutting the signals first means a socket kept open can no longer reach the event handlers of
    // this link.
    m_socket->disconnect(this);
    if (keepOpen && m_socket->state() == QAbstractSocket::ConnectedState) {
        // Whatever the server still says is read and dropped.
        connect(m_socket, &QTcpSocket::readyRead, m_socket, [s = m_socket] { s->readAll(); });
        return;
    }
    // abort() discards unsent bytes; deleteLater() is used because this can run inside one of the
    // socket's own signals.
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}
