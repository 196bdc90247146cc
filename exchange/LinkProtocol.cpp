// SPDX-License-Identifier: MIT
#include "exchange/LinkProtocol.h"

#include "exchange/Tjsonutils.h"

#include <limits>

namespace {

// The parameter names and commands below are the literal strings of the wire messages, compared as
// they stand with msg.cmd and msg.method.
const QString Request = QStringLiteral("request");
const QString Response = QStringLiteral("response");
const QString Pcounter = QStringLiteral("pcounter");
const QString Pmessagesize = QStringLiteral("pmessagesize");
const QString Pdatapartsize = QStringLiteral("pdatapartsize");
const QLatin1String CmPost("CMPCPOST");
const QLatin1String CmPostEnd("CMPCPOSTEND");
const QLatin1String CmGet("CMPCGET");
const QLatin1String Rsync("RSYNC");
const QLatin1String CmLive("CMPCLIVE");
const QString Bandid = QStringLiteral("bandid");
const QString Listid = QStringLiteral("listid");
const QString Itemnum = QStringLiteral("itemnum");

// What a peer sent, fit for a message.
QString shown(const QString &text)
{
    // Only the first 40 QChars are kept, with an ellipsis after them; for example, a 50-character
    // command name shows its first 40 characters and then "…".
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

LinkAnswer progress(int done, int total)
{
    // The event is Progress, with done of total parts; a total of 0 means the size is not yet
    // known.
    LinkAnswer a;
    a.event = LinkAnswer::Progress;
    a.done = done;
    a.total = total;
    return a;
}

} // namespace

// Each side's receiver is built with its own part order: AsAsked on the server and AsSent on the
// editor. Both sides share the document limits maxDocument and maxBytes.
LinkProtocol::LinkProtocol(Side side, const QString &key, const QString &desthost, qint64 maxDocument, qint64 maxBytes)
    : m_side(side)
    , m_key(key)
    , m_desthost(desthost)
    , m_receiver(side == Side::Server ? PartReceiver::Order::AsAsked : PartReceiver::Order::AsSent, maxDocument,
                 maxBytes)
{
}

LinkProtocol::~LinkProtocol() = default;

int LinkProtocol::partCount() const
{
    // With no sender set yet, as before any export or serve, the count is 0.
    return m_sender.isSet() ? m_sender.document().count() : 0;
}

bool LinkProtocol::inTransfer() const
{
    // Idle, Living and Done are the three states that count as no transfer.
    return m_state == State::Exporting || m_state == State::Importing || m_state == State::Receiving
           || m_state == State::Taking || m_state == State::Serving;
}

void LinkProtocol::abandon()
{
    // Done, not Idle, so that editor lines still arriving go to the default branch of onLine and
    // come back as Ignored.
    m_state = State::Done;
    m_receiver.reset();
    m_sender = PartSender();
    m_document = QByteArray();
}

QByteArray LinkProtocol::takeDocument()
{
    // The bytes are moved out, not copied, so the object keeps no copy of the document afterwards.
    return std::move(m_document);
}

// --- lines ------------------------------------------------------------------------

QString LinkProtocol::line(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase,
                           const QString &ack, bool withParams) const
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    // The server's answers carry their parameters in one element, as the editor reads them.
    msg.setParamsInOneElement(m_side == Side::Server);
    for (const auto &p : params)
        msg.addParam(p.first, p.second);
    // The method follows the side: Response from the server and Request from the editor. Only
    // RSYNC passes withParams as false.
    return msg.buildMessage(m_desthost, cmd, msg.version(), dbase, m_side == Side::Server ? Response : Request,
                            QString(), ack, withParams);
}

QString LinkProtocol::partLine(qint64 counter) const
{
    const DocumentParts &parts = m_sender.document();
    // Parts travel in the sending side's command: CMPCPOST for an editor export and CMPCGET for a
    // server answer. The dbase field carries the part's own text, and the parameters give its
    // counter, the whole document's length and this part's length.
    return line(m_side == Side::Editor ? QString(CmPost) : QString(CmGet),
                {{Pcounter, QString::number(counter)},
                 {Pmessagesize, QString::number(parts.length())},
                 {Pdatapartsize, QString::number(parts.partLength(counter))}},
                parts.part(counter));
}

QString LinkProtocol::askLine(qint64 counter) const
{
    // A request for a part carries only its counter. The command is CMPCGET from the editor and
    // CMPCPOST from the server.
    return line(m_side == Side::Editor ? QString(CmGet) : QString(CmPost), {{Pcounter, QString::number(counter)}});
}

// --- the editor ---------------------------------------------------------------------

LinkAnswer LinkProtocol::startExport(std::shared_ptr<const DocumentParts> document)
{
    m_sender = PartSender(std::move(document));
    m_state = State::Exporting;
    // Part 0 goes unasked.
    LinkAnswer a = progress(qMin(1, partCount()), partCount());
    a.lines << partLine(0);
    return a;
}

LinkAnswer LinkProtocol::startImport()
{
    // Any pieces left from an earlier import are dropped before part 0 is requested.
    m_receiver.reset();
    m_state = State::Importing;
    LinkAnswer a = progress(0, 0);
    a.lines << askLine(0);
    return a;
}

LinkAnswer LinkProtocol::onLine(const QByteArray &bytes)
{
    Tjsonutils msg(QLatin1String(Tjsonutils::Version), m_key);
    // The parse result matters only on the editor side. The server checks msg.checksumOk itself in
    // serverLine.
    const bool valid = msg.parseMessage(bytes);
    if (m_side == Side::Server)
        return serverLine(msg);
    switch (m_state) {
    case State::Exporting:
        return editorExportLine(msg);
    case State::Importing:
        return editorImportLine(msg, valid);
    case State::Living:
        return editorLiveLine(msg, valid);
    default:
        // Lines that come in Idle or Done state on the editor are reported as Ignored, so they
        // neither fail nor end anything.
        LinkAnswer a;
        a.event = LinkAnswer::Ignored;
        return a;
    }
}

LinkAnswer LinkProtocol::editorExportLine(const Tjsonutils &msg)
{
    // The server's messages are acted upon here whatever their checksum.
    if (msg.cmd == CmPost) {
        qint64 counter = 0;
        // A request without a readable counter gets an empty answer: no lines and event None, and
        // the export keeps waiting.
        if (!msg.countParam(Pcounter, counter))
            return {};
        QString why;
        // The sender decides whether the requested counter can be served. A refusal ends the
        // export and passes its reason on with the server named.
        if (!m_sender.ask(counter, &why)) {
            m_state = State::Done;
            return LinkAnswer::failed(QStringLiteral("the server: ") + why);
        }
        LinkAnswer a;
        // Progress is reported only for counters within the part count, as counter + 1 parts sent.
        if (counter < partCount())
            a = progress(int(counter + 1), partCount());
        a.lines << partLine(counter);
        return a;
    }
    if (msg.cmd == CmPostEnd) {
        m_state = State::Done;
        LinkAnswer a = progress(partCount(), partCount());
        a.event = LinkAnswer::Sent;
        return a;
    }
    // Any other command from the server is answered with nothing and the export carries on.
    return {};
}

LinkAnswer LinkProtocol::editorImportLine(const Tjsonutils &msg, bool valid)
{
    if (!valid) {
        m_state = State::Done;
        return LinkAnswer::failed(msg.error);
    }
    // Other messages are not an answer.
    if (msg.cmd != CmGet || msg.method != Response) {
        LinkAnswer a;
        a.event = LinkAnswer::Ignored;
        return a;
    }
    LinkAnswer a = receivePart(msg);
    if (a.event == LinkAnswer::Received)
        a.lines << line(Rsync, {}, QString(), msg.ack, false);
    return a;
}

// --- the server ---------------------------------------------------------------------

LinkAnswer LinkProtocol::serverLine(const Tjsonutils &msg)
{
    // The editor's params (one element a parameter) are not valid to the
    // reader's letter, but theirs to send: the checksum decides.
    if (!msg.checksumOk)
        return LinkAnswer::failed(msg.error.isEmpty() ? QStringLiteral("not a message") : msg.error);
    // Only requests are acted on. Responses sent to the server end the transfer.
    if (msg.method != Request)
        return LinkAnswer::failed(QStringLiteral("a message that is not a request"));
    if (msg.cmd == CmPost) {
        // The editor waits for CMPCPOSTEND; nothing is taken meanwhile.
        if (m_state == State::Taking)
            return {};
        // A CMPCPOST with a part continues or starts a receive, because receivePart resets the
        // receiver when it is not already Receiving.
        return receivePart(msg);
    }
    if (msg.cmd == CmGet)
        return servePart(msg);
    if (msg.cmd == CmLive)
        return liveStep(msg);
    if (msg.cmd == Rsync) {
        // An RSYNC outside a serve is answered with nothing.
        if (m_state != State::Serving)
            return {};
        m_state = State::Idle;
        LinkAnswer a;
        a.event = LinkAnswer::Served;
        return a;
    }
    return LinkAnswer::failed(QStringLiteral("an unknown command \"%1\"").arg(shown(msg.cmd)));
}

LinkAnswer LinkProtocol::documentTaken()
{
    // The server goes back to Idle so that the next request can start a new transfer. CMPCPOSTEND
    // is what moves the editor's export to Sent.
    m_state = State::Idle;
    LinkAnswer a;
    a.lines << line(CmPostEnd, {});
    return a;
}

void LinkProtocol::documentRefused()
{
    // No line is produced here: the session ends the connection, and the editor waits for
    // CMPCPOSTEND until its deadline runs out.
    m_state = State::Idle;
}

LinkAnswer LinkProtocol::servePart(const Tjsonutils &msg)
{
    qint64 counter = 0;
    if (!msg.countParam(Pcounter, counter))
        return LinkAnswer::failed(QStringLiteral("a request without its counter"));
    // The transfer keeps the copy it started with, whatever replaces it meanwhile.
    if (m_state != State::Serving) {
        // setDocumentSource must have been called before the first CMPCGET, because calling an
        // empty std::function throws std::bad_function_call. The snapshot is kept until the state
        // leaves Serving.
        m_sender = PartSender(m_source());
        m_state = State::Serving;
    }
    QString why;
    if (!m_sender.ask(counter, &why)) {
        m_state = State::Done;
        return LinkAnswer::failed(why);
    }
    LinkAnswer a;
    a.lines << partLine(counter);
    return a;
}

// --- live ----------------------------------------------------------------------------

QString LinkProtocol::liveLine(const LiveStep &step) const
{
    // A stop sends only itemnum 0, with no band or list.
    if (step.isStop())
        return line(CmLive, {{Itemnum, QStringLiteral("0")}});
    return line(CmLive, {{Bandid, QString::number(step.band)},
                         {Listid, QString::number(step.playlist)},
                         {Itemnum, QString::number(step.entry)}});
}

LinkAnswer LinkProtocol::startLive(const LiveStep &step)
{
    // A stop is stored as a default LiveStep, all zeros. The server's answer to a stop has no band
    // or list, which read as 0, so the comparison in editorLiveLine matches; a step with entry -1
    // is also stored as {0, 0, 0}.
    m_live = step.isStop() ? LiveStep() : step;
    m_state = State::Living;
    LinkAnswer a;
    a.lines << liveLine(m_live);
    return a;
}

LinkAnswer LinkProtocol::editorLiveLine(const Tjsonutils &msg, bool valid)
{
    if (!valid) {
        m_state = State::Done;
        return LinkAnswer::failed(msg.error);
    }
    if (msg.cmd != CmLive || msg.method != Response) {
        LinkAnswer a;
        a.event = LinkAnswer::Ignored;
        return a;
    }
    // Any CMPCLIVE response ends the step, whether or not it matches what was sent.
    m_state = State::Done;
    qint64 entry = 0, band = 0, playlist = 0;
    // The return values are not checked, so a missing parameter stays 0; for example, an answer to
    // a stop with only itemnum 0 gives {0, 0, 0}.
    msg.countParam(Itemnum, entry);
    msg.countParam(Bandid, band);
    msg.countParam(Listid, playlist);
    const LiveStep now{int(band), int(playlist), int(entry)};
    // The answer names what plays now: the step sent, unless another leader was quicker.
    LinkAnswer a;
    a.event = LinkAnswer::Live;
    a.live = now;
    if (!(now == m_live))
        return LinkAnswer::failed(QStringLiteral("the server plays band %1, playlist %2, entry %3 instead")
                                      .arg(now.band)
                                      .arg(now.playlist)
                                      .arg(now.entry));
    return a;
}

LinkAnswer LinkProtocol::liveStep(const Tjsonutils &msg)
{
    qint64 entry = 0, band = 0, playlist = 0;
    // The entry must be present and fit in an int before it is narrowed.
    if (!msg.countParam(Itemnum, entry) || entry > std::numeric_limits<int>::max())
        return LinkAnswer::failed(QStringLiteral("a live step without its entry"));
    // Band and list are required, and must fit in an int, only when an entry above 0 names
    // something to play.
    if (entry > 0
        && (!msg.countParam(Bandid, band) || !msg.countParam(Listid, playlist) || band > std::numeric_limits<int>::max()
            || playlist > std::numeric_limits<int>::max()))
        return LinkAnswer::failed(QStringLiteral("a live step without its band or playlist"));
    LinkAnswer a;
    a.event = LinkAnswer::Live;
    // An entry of 0 or below becomes the stop step.
    a.live = entry > 0 ? LiveStep{int(band), int(playlist), int(entry)} : LiveStep();
    return a;
}

LinkAnswer LinkProtocol::liveTaken(const LiveStep &now)
{
    LinkAnswer a;
    // The line names the step the caller reports as playing now, which may differ from the step
    // that was received.
    a.lines << liveLine(now);
    return a;
}

// --- receiving, either side -----------------------------------------------------------

LinkAnswer LinkProtocol::receivePart(const Tjsonutils &msg)
{
    qint64 counter = 0, size = 0, partSize = 0;
    // All three numbers are needed to place a part. Without any one of them the transfer ends on
    // either side.
    if (!msg.countParam(Pcounter, counter) || !msg.countParam(Pmessagesize, size)
        || !msg.countParam(Pdatapartsize, partSize)) {
        m_state = State::Done;
        return LinkAnswer::failed(QStringLiteral("a part without its counter or sizes"));
    }
    // On the server, the first part of a transfer starts a new receive and drops whatever an
    // earlier one left.
    if (m_side == Side::Server && m_state != State::Receiving) {
        m_receiver.reset();
        m_state = State::Receiving;
    }
    const PartReceiver::Taken taken = m_receiver.take(counter, size, partSize, msg.dbase);
    // This is a ceiling division of the declared length into parts. For example, with a PartSize
    // of 7000, a declared length of 15000 gives (15000 + 6999) / 7000 = 3.
    const int total = int((m_receiver.declared() + DocumentParts::PartSize - 1) / DocumentParts::PartSize);
    switch (taken.kind) {
    case PartReceiver::Taken::Failed:
        m_state = State::Done;
        m_receiver.reset();
        return LinkAnswer::failed(taken.why);
    case PartReceiver::Taken::AskFor: {
        // The count of parts held is capped at total, so progress never shows more than total.
        LinkAnswer a = progress(int(qMin<qint64>(m_receiver.parts(), total)), total);
        a.lines << askLine(taken.counter);
        return a;
    }
    case PartReceiver::Taken::Complete:
        break;
    }
    m_receivedLength = m_receiver.length();
    m_receivedParts = m_receiver.parts();
    m_document = m_receiver.takeDocument();
    // The server waits in Taking until documentTaken or documentRefused is called, and parts
    // arriving meanwhile are ignored. The editor's import ends here.
    m_state = m_side == Side::Server ? State::Taking : State::Done;
    LinkAnswer a = progress(total, total);
    a.event = LinkAnswer::Received;
    return a;
}
