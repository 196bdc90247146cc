// SPDX-License-Identifier: MIT
#include "server/LinkSession.h"

#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "exchange/Tjsonutils.h"
#include "server/AcceptList.h"
#include "server/ServerLog.h"

#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>

namespace {

const QString Response = QStringLiteral("response");
const QString Pcounter = QStringLiteral("pcounter");
const QString Pmessagesize = QStringLiteral("pmessagesize");
const QString Pdatapartsize = QStringLiteral("pdatapartsize");

QString partsText(qint64 characters, qint64 parts)
{
    return QStringLiteral("%1 characters in %2 part%3").arg(characters).arg(parts).arg(QLatin1String(parts == 1 ? "" : "s"));
}

// What a client sent, fit for a log line.
QString shown(const QString &text)
{
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

} // namespace

LinkSession::LinkSession(QTcpSocket *socket, StoredCopy &store, ServerLog &log, const QString &key, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_store(store)
    , m_log(log)
    , m_key(key)
    , m_peer(AcceptList::plain(socket->peerAddress()).toString())
    , m_desthost(AcceptList::plain(socket->localAddress()).toString())
{
    m_socket->setParent(this);
    // One small line at a time each way: no waiting for a fuller segment.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &LinkSession::readyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &LinkSession::disconnected);
    m_silence.setSingleShot(true);
    m_silence.setInterval(SilenceMs);
    connect(&m_silence, &QTimer::timeout, this, &LinkSession::silent);
    m_silence.start();
}

LinkSession::~LinkSession()
{
    m_socket->disconnect(this);
}

bool LinkSession::inTransfer() const
{
    return m_declared >= 0 || m_importing || m_serving;
}

// --- connection ------------------------------------------------------------------

void LinkSession::readyRead()
{
    const QByteArray bytes = m_socket->readAll();
    if (m_closing)
        return;
    if (!m_importing)
        m_silence.start();
    const int discarded = m_lines.discarded();
    m_lines.feed(bytes, [this](const QByteArray &line) {
        handleLine(line);
        return !m_closing;
    });
    if (!m_closing && m_lines.discarded() != discarded)
        refuse(QStringLiteral("a line longer than %1 bytes").arg(ServerLines::Limit));
}

void LinkSession::disconnected()
{
    if (!m_closing && inTransfer() && !m_importing)
        m_log.line(QStringLiteral("Transfer with %1 ended: the client closed the connection").arg(m_peer));
    m_closing = true;
    m_silence.stop();
    emit closed();
}

void LinkSession::silent()
{
    if (m_closing)
        return;
    if (inTransfer())
        m_log.line(QStringLiteral("Transfer with %1 ended: %2 s of silence").arg(m_peer).arg(m_silence.interval() / 1000));
    close();
}

void LinkSession::end(const QString &why)
{
    if (!m_closing && inTransfer())
        m_log.line(QStringLiteral("Transfer with %1 ended: %2").arg(m_peer, why));
    m_closing = true;
    m_silence.stop();
    m_socket->abort();
}

void LinkSession::refuse(const QString &why)
{
    m_log.line(QStringLiteral("Refused %1: %2").arg(m_peer, why));
    close();
}

void LinkSession::close()
{
    m_closing = true;
    m_silence.stop();
    m_received.clear();
    m_declared = -1;
    m_serving.reset();
    // No answer: the editor sees the connection end and reports the failure.
    m_socket->disconnectFromHost();
}

// --- messages --------------------------------------------------------------------

void LinkSession::handleLine(const QByteArray &line)
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    msg.parseMessage(line);
    // The program's own params (one element a parameter) are not valid to the
    // reader's letter, but theirs to send: the checksum decides.
    if (!msg.checksumOk) {
        refuse(msg.error.isEmpty() ? QStringLiteral("not a message") : msg.error);
        return;
    }
    if (msg.method != QLatin1String("request")) {
        refuse(QStringLiteral("a message that is not a request"));
        return;
    }
    if (msg.cmd == QLatin1String("CMPCPOST")) {
        exportPart(msg);
    } else if (msg.cmd == QLatin1String("CMPCGET")) {
        servePart(msg);
    } else if (msg.cmd == QLatin1String("RSYNC")) {
        if (!m_serving)
            return;
        m_log.line(QStringLiteral("Import by %1: %2")
                       .arg(m_peer, partsText(m_serving->parts.length(), m_serving->parts.count())));
        m_serving.reset();
    } else {
        refuse(QStringLiteral("an unknown command \"%1\"").arg(shown(msg.cmd)));
    }
}

void LinkSession::exportPart(const Tjsonutils &msg)
{
    // The client waits for CMPCPOSTEND; nothing is taken meanwhile.
    if (m_importing)
        return;
    qint64 counter = 0, size = 0, partSize = 0;
    if (!msg.countParam(Pcounter, counter) || !msg.countParam(Pmessagesize, size)
        || !msg.countParam(Pdatapartsize, partSize)) {
        refuse(QStringLiteral("a part without its counter or sizes"));
        return;
    }
    if (size > FullDbDocument::MaxSize) {
        refuse(QStringLiteral("a document of %1 characters is declared").arg(size));
        return;
    }
    if (m_declared < 0) {
        // A transfer starts with its part 0, as the editor sends it unasked.
        if (counter != 0) {
            refuse(QStringLiteral("part %1 before part 0").arg(counter));
            return;
        }
        m_received.clear();
        m_receivedLength = 0;
        m_declared = size;
        m_expected = 0;
        m_reAsks = 0;
        m_parts = 0;
    }
    if (size != m_declared) {
        refuse(QStringLiteral("the declared size changed from %1 to %2 characters").arg(m_declared).arg(size));
        return;
    }
    const qsizetype arrived = DocumentParts::characterCount(msg.dbase);
    const qint64 wanted = qMin<qint64>(DocumentParts::PartSize, m_declared - m_receivedLength);
    if (counter != m_expected || partSize != arrived || arrived != wanted) {
        // Not the part asked for, or not whole: once more, a limited number of times.
        if (++m_reAsks > MaxReRequests) {
            refuse(QStringLiteral("part %1 did not arrive whole in %2 requests").arg(m_expected).arg(MaxReRequests + 1));
            return;
        }
        askFor(m_expected);
        return;
    }
    m_received += msg.dbase;
    m_receivedLength += arrived;
    ++m_parts;
    ++m_expected;
    m_reAsks = 0;
    if (m_receivedLength < m_declared)
        askFor(m_expected);
    else
        documentComplete();
}

void LinkSession::documentComplete()
{
    const QString document = std::move(m_received);
    m_received = QString();
    const QString amount = partsText(m_receivedLength, m_parts);
    const QString what = QStringLiteral("export of ") + amount;
    m_declared = -1;
    if (!BackupFiles::checksumMatches(document)) {
        refuse(what + QStringLiteral(": the document's checksum does not match"));
        return;
    }
    m_importing = true;
    m_silence.stop();
    // The session may be gone when the import ends: the log line is written anyway.
    QPointer<LinkSession> self(this);
    ServerLog *log = &m_log;
    const QString peer = m_peer;
    m_store.replace(document, [self, log, peer, what, amount](const StoredCopy::Outcome &outcome) {
        if (!outcome.ok) {
            log->line(QStringLiteral("Refused %1: %2: the import failed, the copy stays: %3")
                          .arg(peer, what, outcome.report.trimmed()));
            if (self) {
                self->m_importing = false;
                self->close();
            }
            return;
        }
        log->line(QStringLiteral("Export from %1: %2; the copy is replaced (the old one is kept as %3)")
                      .arg(peer, amount, QFileInfo(outcome.automaticBackup).fileName()));
        if (!self)
            return;
        self->m_importing = false;
        self->send(QStringLiteral("CMPCPOSTEND"), {});
        self->m_silence.start();
    });
}

void LinkSession::servePart(const Tjsonutils &msg)
{
    qint64 counter = 0;
    if (!msg.countParam(Pcounter, counter)) {
        refuse(QStringLiteral("a request without its counter"));
        return;
    }
    // The transfer keeps the copy it started with, whatever replaces it meanwhile.
    if (!m_serving) {
        m_serving = m_store.current();
        m_served = 0;
    }
    const DocumentParts &parts = m_serving->parts;
    if (++m_served > qint64(qMax(parts.count(), 1) + 1) * (1 + MaxReRequests)) {
        refuse(QStringLiteral("%1 requests for a document of %2 parts").arg(m_served).arg(parts.count()));
        return;
    }
    send(QStringLiteral("CMPCGET"),
         {{Pcounter, QString::number(counter)},
          {Pmessagesize, QString::number(parts.length())},
          {Pdatapartsize, QString::number(parts.partLength(counter))}},
         parts.part(counter));
}

void LinkSession::askFor(qint64 counter)
{
    send(QStringLiteral("CMPCPOST"), {{Pcounter, QString::number(counter)}});
}

void LinkSession::send(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase)
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    msg.setParamsInOneElement(true);
    for (const auto &p : params)
        msg.addParam(p.first, p.second);
    m_socket->write(msg.buildMessage(m_desthost, cmd, msg.version(), dbase, Response).toUtf8() + "\r\n");
}
