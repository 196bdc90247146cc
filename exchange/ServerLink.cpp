// SPDX-License-Identifier: MIT
#include "exchange/ServerLink.h"

#include "base/texts/Texts.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportWorker.h"
#include "exchange/Tjsonutils.h"
#include "store/Utils.h"

#include <QTcpSocket>

namespace {

const QString Request = QStringLiteral("request");

} // namespace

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
    m_document = DocumentParts(document);
    m_asks.clear();
    m_partsSent = 0;
    return begin(true, host, port);
}

bool ServerLink::startServerImport(const QString &databaseFile, const ImportOptions &options, const QString &host,
                                   quint16 port)
{
    if (isActive())
        return false;
    m_databaseFile = databaseFile;
    m_importOptions = options;
    m_received.clear();
    m_receivedLength = 0;
    m_messageSize = -1;
    m_reRequests.clear();
    m_partsReceived = 0;
    return begin(false, host, port);
}

bool ServerLink::begin(bool upload, const QString &host, quint16 port)
{
    // The connection a finished transfer left open goes first.
    detachSocket(false);
    m_upload = upload;
    m_host = host;
    m_port = port;
    m_desthost = LocalAddressText();
    m_lines.clear();
    m_connected = false;
    m_busy = true;
    m_state = State::Transfer;

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &ServerLink::ApdWsWsConnect);
    connect(m_socket, &QTcpSocket::disconnected, this, &ServerLink::ApdWsWsDisconnect);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServerLink::ApdWsTriggerAvail);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ServerLink::ApdWsError);
    tmrTimeout.start(m_timeoutInterval);
    m_socket->connectToHost(host, port);
    return true;
}

bool ServerLink::cancel()
{
    if (m_state != State::Transfer)
        return false;
    finish(ServerResult::Cancelled, "");
    return true;
}

void ServerLink::closeConnection()
{
    if (!m_socket)
        return;
    m_socket->flush();
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
}

// --- events -------------------------------------------------------------------

void ServerLink::ApdWsWsConnect()
{
    tmrTimeout.stop();
    m_connected = true;
    // One small line at a time each way: no waiting for a fuller segment.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    handleServerLine(Step::Connected);
    tmrTimeout.start(m_timeoutInterval);
}

void ServerLink::ApdWsWsDisconnect()
{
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
    const QByteArray bytes = m_socket->readAll();
    // Once the parts are through, what the server still says changes nothing.
    if (m_state != State::Transfer)
        return;
    m_lines.feed(bytes, [this](const QByteArray &line) {
        handleServerLine(m_upload ? Step::ExportLine : Step::ImportLine, line);
        // A line that ended the transfer leaves the rest unread.
        return m_state == State::Transfer;
    });
}

void ServerLink::tmrTimeoutTimer()
{
    if (m_state == State::Transfer)
        finish(ServerResult::ConnectFailed, "connectFailed", address());
}

void ServerLink::tmrMessagedlgTimer()
{
    finish(ServerResult::Exported, "expSuccess");
}

// --- steps --------------------------------------------------------------------

void ServerLink::handleServerLine(Step step, const QByteArray &line)
{
    switch (step) {
    case Step::Connected:
        tmrTimeout.start(m_timeoutInterval);
        if (m_upload) {
            emit progress(0, partCount());
            sendPart(0);
        } else {
            emit progress(0, 0);
            requestPart(0);
        }
        break;
    case Step::ExportLine:
        exportLine(line);
        break;
    case Step::ImportLine:
        importLine(line);
        break;
    }
}

void ServerLink::exportLine(const QByteArray &line)
{
    tmrTimeout.start(m_timeoutInterval);
    // The server's messages are acted upon here whatever their checksum.
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    msg.parseMessage(line);
    if (msg.cmd == QLatin1String("CMPCPOST")) {
        qint64 counter = 0;
        if (!msg.countParam(QStringLiteral("pcounter"), counter))
            return;
        // A server that keeps asking never finishes: the document needs so many parts.
        if (++m_asks[counter] > 1 + MaxReRequests) {
            finish(ServerResult::InvalidMessage, "expFailed",
                   QStringLiteral("the server asked for part %1 more than %2 times").arg(counter).arg(1 + MaxReRequests));
            return;
        }
        if (m_partsSent >= messageBudget(partCount() + 1)) {
            finish(ServerResult::InvalidMessage, "expFailed",
                   QStringLiteral("the server asked for %1 parts of a document of %2 parts")
                       .arg(m_partsSent + 1)
                       .arg(partCount()));
            return;
        }
        sendPart(counter);
    } else if (msg.cmd == QLatin1String("CMPCPOSTEND")) {
        m_busy = false;
        tmrTimeout.stop();
        m_state = State::Closing;
        emit progress(partCount(), partCount());
        tmrMessagedlg.start();
    }
}

void ServerLink::importLine(const QByteArray &line)
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    if (!msg.parseMessage(line)) {
        finish(ServerResult::InvalidMessage, "msgFailed", msg.error);
        return;
    }
    // Other messages are not an answer: the time-out keeps counting.
    if (msg.cmd != QLatin1String("CMPCGET") || msg.method != QLatin1String("response"))
        return;
    tmrTimeout.stop();
    qint64 counter = 0, size = 0, partSize = 0;
    if (!msg.countParam(QStringLiteral("pcounter"), counter) || !msg.countParam(QStringLiteral("pmessagesize"), size)
        || !msg.countParam(QStringLiteral("pdatapartsize"), partSize)) {
        finish(ServerResult::InvalidMessage, "msgFailed", QStringLiteral("a part without its counter or sizes"));
        return;
    }
    if (size > MaxMessageSize) {
        finish(ServerResult::InvalidMessage, "msgFailed",
               QStringLiteral("a document of %1 characters is declared").arg(size));
        return;
    }
    // Parts of two documents make none: the size stays as first declared.
    if (m_messageSize >= 0 && size != m_messageSize) {
        finish(ServerResult::InvalidMessage, "msgFailed",
               QStringLiteral("the declared size changed from %1 to %2 characters").arg(m_messageSize).arg(size));
        return;
    }
    m_messageSize = size;
    const qint64 parts = (m_messageSize + PartSize - 1) / PartSize;
    if (++m_partsReceived > messageBudget(parts)) {
        finish(ServerResult::InvalidMessage, "msgFailed",
               QStringLiteral("%1 parts came for a document of %2 parts without completing it")
                   .arg(m_partsReceived)
                   .arg(parts));
        return;
    }
    if (counter == 0) {
        m_received.clear();
        m_receivedLength = 0;
    }
    const qsizetype arrived = DocumentParts::characterCount(msg.dbase);
    if (partSize != arrived) {
        // The same part once more, a limited number of times.
        if (++m_reRequests[counter] > MaxReRequests) {
            finish(ServerResult::InvalidMessage, "msgFailed",
                   QStringLiteral("part %1 did not arrive whole in %2 requests").arg(counter).arg(MaxReRequests + 1));
            return;
        }
        tmrTimeout.start(m_timeoutInterval);
        requestPart(counter);
        return;
    }
    m_received += msg.dbase;
    m_receivedLength += arrived;
    const int total = int(parts);
    emit progress(int(qMin<qint64>(counter + 1, total)), total);
    if (m_receivedLength < m_messageSize) {
        tmrTimeout.start(m_timeoutInterval);
        requestPart(counter + 1);
        return;
    }
    Tjsonutils rsync(QLatin1String(Tjsonutils::Version), m_key);
    m_busy = false;
    m_state = State::Importing;
    emit importing();
    sendServerLine(rsync.buildMessage(m_desthost, QStringLiteral("RSYNC"), rsync.version(), QString(), Request,
                                      QString(), msg.ack, false),
                   [this] { startImport(); });
}

void ServerLink::sendPart(qint64 counter)
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    msg.addParam(QStringLiteral("pcounter"), QString::number(counter));
    msg.addParam(QStringLiteral("pmessagesize"), QString::number(m_document.length()));
    msg.addParam(QStringLiteral("pdatapartsize"), QString::number(m_document.partLength(counter)));
    sendServerLine(
        msg.buildMessage(m_desthost, QStringLiteral("CMPCPOST"), msg.version(), m_document.part(counter), Request));
    ++m_partsSent;
    if (counter < partCount())
        emit progress(int(counter + 1), partCount());
}

void ServerLink::requestPart(qint64 counter)
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    msg.addParam(QStringLiteral("pcounter"), QString::number(counter));
    sendServerLine(msg.buildMessage(m_desthost, QStringLiteral("CMPCGET"), msg.version(), QString(), Request));
}

void ServerLink::sendServerLine(const QString &line, std::function<void()> after)
{
    m_outbox.append({line.toUtf8() + "\r\n", std::move(after)});
    if (!m_sendTimer.isActive())
        m_sendTimer.start();
}

void ServerLink::writeNextLine()
{
    if (m_outbox.isEmpty())
        return;
    Outgoing next = m_outbox.takeFirst();
    // A server that has already gone gets nothing; the transfer ends as it would.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(next.bytes);
    if (!m_outbox.isEmpty())
        m_sendTimer.start();
    if (next.after)
        next.after();
}

void ServerLink::startImport()
{
    auto *worker = new TPcGetThread(m_databaseFile, m_received, m_importOptions, this);
    m_worker = worker;
    connect(worker, &QThread::finished, this, &ServerLink::importFinished);
    worker->start();
}

void ServerLink::importFinished()
{
    TPcGetThread *worker = m_worker;
    if (!worker)
        return;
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
    tmrTimeout.stop();
    tmrMessagedlg.stop();
    m_sendTimer.stop();
    m_outbox.clear();
    m_busy = false;
    m_state = State::Idle;
    // A finished transfer leaves the connection open; a failed one drops it.
    detachSocket(status == ServerResult::Exported || status == ServerResult::Imported
                 || status == ServerResult::ImportFailed);
    m_document = DocumentParts();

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
    m_socket->disconnect(this);
    if (keepOpen && m_socket->state() == QAbstractSocket::ConnectedState) {
        // Whatever the server still says is read and dropped.
        connect(m_socket, &QTcpSocket::readyRead, m_socket, [s = m_socket] { s->readAll(); });
        return;
    }
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

// --- parts ----------------------------------------------------------------------

qint64 ServerLink::messageBudget(qint64 parts)
{
    return qMax<qint64>(parts, 1) * (1 + MaxReRequests);
}
