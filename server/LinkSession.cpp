// SPDX-License-Identifier: MIT
#include "server/LinkSession.h"

#include "exchange/BackupFiles.h"
#include "exchange/LinkProtocol.h"
#include "server/AcceptList.h"
#include "server/ExportSlot.h"
#include "server/ServerLog.h"

#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>

namespace {

QString partsText(qint64 characters, qint64 parts)
{
    // For example, partsText(1200, 1) gives "1200 characters in 1 part", and partsText(1200, 3)
    // gives "1200 characters in 3 parts".
    return QStringLiteral("%1 characters in %2 part%3").arg(characters).arg(parts).arg(QLatin1String(parts == 1 ? "" : "s"));
}

} // namespace

// Each session takes a fresh export owner number, so the shared ExportSlot can tell sessions
// apart.
LinkSession::LinkSession(QTcpSocket *socket, StoredCopy &store, ExportSlot &exports, ServerLog &log, const QString &key,
                         QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_store(store)
    , m_exports(exports)
    , m_exportOwner(exports.newOwner())
    , m_log(log)
    , m_peer(AcceptList::plain(socket->peerAddress()).toString())
    , m_protocol(std::make_unique<LinkProtocol>(LinkProtocol::Side::Server, key,
                                                AcceptList::plain(socket->localAddress()).toString(),
                                                MaxHeldBytes, MaxHeldBytes))
{
    m_protocol->setDocumentSource([this] {
        const std::shared_ptr<const StoredDocument> copy = m_store.current();
        // The aliasing shared_ptr points at the parts but shares ownership of the whole
        // StoredDocument, so a transfer keeps the copy it started with alive even if the store
        // replaces it meanwhile.
        return std::shared_ptr<const DocumentParts>(copy, &copy->parts);
    });
    // From here on the socket is owned by the session and is deleted with it.
    m_socket->setParent(this);
    // One small line at a time each way: no waiting for a fuller segment.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &LinkSession::readyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &LinkSession::disconnected);
    m_silence.setSingleShot(true);
    m_silence.setInterval(SilenceMs);
    connect(&m_silence, &QTimer::timeout, this, &LinkSession::silent);
    // The timer starts at once, so a connection that never sends a whole message is closed after
    // SilenceMs.
    m_silence.start();
}

LinkSession::~LinkSession()
{
    // The socket is deleted after this body as a child of the QObject base. Disconnecting first
    // keeps its last signals from reaching slots of a session that is being destroyed.
    m_socket->disconnect(this);
    releaseExport();
}

void LinkSession::releaseExport()
{
    // A document being imported keeps the slot until its import ends, whether
    // or not its editor waits for the answer.
    if (!m_importing)
        m_exports.release(m_exportOwner);
}

// --- connection ------------------------------------------------------------------

void LinkSession::readyRead()
{
    // Bytes are read even while closing, so they do not build up in the socket.
    const QByteArray bytes = m_socket->readAll();
    if (m_closing)
        return;
    // The count taken before feeding shows whether this batch held a line over the limit.
    const int discarded = m_lines.discarded();
    m_lines.feed(bytes, [this](const QByteArray &line) {
        act(m_protocol->onLine(line));
        return !m_closing;
    });
    if (!m_closing && m_lines.discarded() != discarded)
        refuse(QStringLiteral("a line longer than %1 bytes").arg(ServerLines::Limit));
}

void LinkSession::disconnected()
{
    // A client leaving mid-transfer is logged here only when the session was not already ending on
    // its own; end and silent log their own reason.
    if (!m_closing && m_protocol->inTransfer() && !m_protocol->taking())
        m_log.line(QStringLiteral("Transfer with %1 ended: the client closed the connection").arg(m_peer));
    m_closing = true;
    m_silence.stop();
    // The slot is released here too, for a client that simply leaves, but an import in progress
    // still keeps it.
    releaseExport();
    // LinkServer's handler forgets the session and deletes it later.
    emit closed();
}

void LinkSession::silent()
{
    if (m_closing)
        return;
    // interval() / 1000 gives 10 for a SilenceMs of 10000.
    if (m_protocol->inTransfer())
        m_log.line(QStringLiteral("Transfer with %1 ended: %2 s of silence").arg(m_peer).arg(m_silence.interval() / 1000));
    close();
}

void LinkSession::end(const QString &why)
{
    if (!m_closing && m_protocol->inTransfer())
        m_log.line(QStringLiteral("Transfer with %1 ended: %2").arg(m_peer, why));
    m_closing = true;
    m_silence.stop();
    // Unlike close, this aborts, discarding unsent bytes at once.
    m_socket->abort();
}

void LinkSession::refuse(const QString &why)
{
    m_log.line(QStringLiteral("Refused %1: %2").arg(m_peer, why));
    close();
}

// This serves every refusal and the silence timeout. Setting m_closing first makes readyRead,
// silent and end's log ignore whatever still comes.
void LinkSession::close()
{
    m_closing = true;
    m_silence.stop();
    m_protocol->abandon();
    releaseExport();
    // No answer: the editor sees the connection end and reports the failure.
    m_socket->disconnectFromHost();
}

// --- messages --------------------------------------------------------------------

void LinkSession::act(const LinkAnswer &answer)
{
    // A whole message: the deadline for the next one starts afresh.
    if (!m_protocol->taking())
        m_silence.start();
    emit messageArrived();
    // claim succeeds again for the slot's own holder, so only a second session receiving a
    // document is refused. For example, with owner 1 mid-export, owner 2 starting one gets false
    // from claim(2).
    if (m_protocol->receiving() && !m_exports.claim(m_exportOwner)) {
        m_protocol->documentRefused();
        refuse(QStringLiteral("another export is under way"));
        return;
    }
    switch (answer.event) {
    case LinkAnswer::Failed:
        refuse(answer.why);
        return;
    case LinkAnswer::Received:
        documentComplete();
        return;
    case LinkAnswer::Live: {
        LiveStep now;
        QString why = QStringLiteral("live mode is not served here");
        // Without a handler, or when the handler fails without setting why, the default text is
        // logged.
        if (!m_live || !m_live(answer.live, m_peer, &now, &why)) {
            refuse(why);
            return;
        }
        // The answer to a live step comes from liveTaken, not from answer.lines.
        write(m_protocol->liveTaken(now).lines);
        return;
    }
    case LinkAnswer::Served: {
        const DocumentParts *served = m_protocol->served();
        m_log.line(QStringLiteral("Import by %1: %2").arg(m_peer, partsText(served->length(), served->count())));
        break;
    }
    default:
        break;
    }
    // Served and every other event send the protocol's own lines; Failed, Received and Live have
    // returned above.
    write(answer.lines);
}

void LinkSession::write(const QStringList &lines)
{
    // Each line is sent as UTF-8 ending in CR LF.
    for (const QString &line : lines)
        m_socket->write(line.toUtf8() + "\r\n");
}

void LinkSession::documentComplete()
{
    const QString document = QString::fromUtf8(m_protocol->takeDocument());
    const QString amount = partsText(m_protocol->receivedLength(), m_protocol->receivedParts());
    const QString what = QStringLiteral("export of ") + amount;
    // The checksum is checked on the whole text before the store is touched. A mismatch drops the
    // connection without the final line.
    if (!BackupFiles::checksumMatches(document)) {
        m_protocol->documentRefused();
        refuse(what + QStringLiteral(": the document's checksum does not match"));
        return;
    }
    // No silence deadline runs while importing, since the import may take longer than SilenceMs.
    m_silence.stop();
    // This flag keeps releaseExport from freeing the slot if the session closes before the import
    // ends.
    m_importing = true;
    // The session may be gone when the import ends: the log line is written anyway.
    QPointer<LinkSession> self(this);
    // Copies and pointers are taken so the callback can log and free the slot without going
    // through a session that may have been deleted.
    ServerLog *log = &m_log;
    ExportSlot *exports = &m_exports;
    const quint64 owner = m_exportOwner;
    const QString peer = m_peer;
    m_store.replace(document, [self, log, exports, owner, peer, what, amount](const StoredCopy::Outcome &outcome) {
        // The slot is freed first, whatever the outcome, so another export can start even if this
        // session is gone.
        exports->release(owner);
        // self is null once the session has been deleted.
        if (self)
            self->m_importing = false;
        if (!outcome.ok) {
            log->line(QStringLiteral("Refused %1: %2: the import failed, the copy stays: %3")
                          .arg(peer, what, outcome.report.trimmed()));
            if (self) {
                self->m_protocol->documentRefused();
                // close writes no final line, so the editor sees the connection end and reports
                // the failure.
                self->close();
            }
            return;
        }
        QString line = QStringLiteral("Export from %1: %2; the copy is replaced (the old one is kept as %3)")
                           .arg(peer, amount, QFileInfo(outcome.automaticBackup).fileName());
        // For example, a leftOut of "a\r\nb\r\n" is trimmed to "a\r\nb" and logged as "; a; b".
        if (!outcome.leftOut.isEmpty())
            line += QStringLiteral("; ") + outcome.leftOut.trimmed().split(QStringLiteral("\r\n")).join(QStringLiteral("; "));
        log->line(line);
        if (!self)
            return;
        // The final lines go only after the copy is replaced, and the silence deadline then starts
        // afresh.
        self->write(self->m_protocol->documentTaken().lines);
        self->m_silence.start();
    });
}
