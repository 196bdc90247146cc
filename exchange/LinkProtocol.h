// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/LinkParts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Tjsonutils;

// What the band plays now: the entry of a playlist, counted from 1 over the
// playlist's rows, breaks included. No entry (0) ends live mode.
struct LiveStep
{
    int band = 0;
    int playlist = 0;
    int entry = 0;
    bool isStop() const { return entry <= 0; }
    bool operator==(const LiveStep &) const = default;
};

// What one side of the link does after a step: the lines to send (in order,
// without CR LF), and what the step came to.
struct LinkAnswer
{
    enum Event {
        None,     // nothing more than the lines, if any
        Ignored,  // not an answer to anything: the deadline keeps counting
        Progress, // a part went or came (done of total parts)
        Sent,     // the editor's export: the server has the whole document
        Received, // a whole document came: take it with takeDocument()
        Served,   // the server's copy went out whole (RSYNC)
        Live,     // the server: the editor says what plays now (`live`); the editor: the server took it
        Failed,   // the transfer ends here, for `why`
    };
    QStringList lines;
    Event event = None;
    QString why;
    int done = 0;
    int total = 0; // 0 while unknown
    LiveStep live;

    static LinkAnswer failed(const QString &why)
    {
        LinkAnswer a;
        a.event = Failed;
        a.why = why;
        return a;
    }
};

// The server link's protocol, one object per connection and side, with no
// socket: it reads each line, keeps the transfer's state (the parts, the
// counters, when a document is whole) and says what to send and what
// happened. The editor's client (ServerLink) and the server's session
// (LinkSession) drive it and only move bytes and keep the time.
//
// The editor sends requests; the server answers with responses whose
// parameters go in one element. A document goes in parts of 7000 characters:
//   export  editor CMPCPOST part 0 unasked; server CMPCPOST {pcounter} asks for
//           the next; editor CMPCPOST part n ...; server CMPCPOSTEND once the
//           copy is replaced.
//   import  editor CMPCGET {pcounter}; server CMPCGET response with the part;
//           ... editor RSYNC once it holds the whole document.
//   live    editor CMPCLIVE {bandid, listid, itemnum} (itemnum 0 ends live
//           mode); server CMPCLIVE response with what plays now once it took
//           it. A step the server does not take ends the connection unanswered.
class LinkProtocol
{
public:
    enum class Side { Editor, Server };

    // The server's copy as a transfer starts with it.
    using DocumentSource = std::function<std::shared_ptr<const DocumentParts>()>;

    // `desthost`: this side's own address as the envelope names it; `key`
    // salts the message checksum. A document received may have at most
    // `maxDocument` characters and hold at most `maxBytes` (0: no more limit).
    LinkProtocol(Side side, const QString &key, const QString &desthost, qint64 maxDocument, qint64 maxBytes = 0);
    ~LinkProtocol();

    // --- the editor ---
    // The export's first line: part 0 of `document`.
    LinkAnswer startExport(std::shared_ptr<const DocumentParts> document);
    // The import's first line: a request for part 0.
    LinkAnswer startImport();
    // The line that says what plays now.
    LinkAnswer startLive(const LiveStep &step);
    int partCount() const;

    // --- the server ---
    void setDocumentSource(DocumentSource source) { m_source = std::move(source); }
    // The received document has replaced the copy: the line that tells the editor.
    LinkAnswer documentTaken();
    // The received document was refused: nothing is answered, the connection ends.
    void documentRefused();
    // The live step of the last Live event is taken: the line that tells the editor.
    LinkAnswer liveTaken(const LiveStep &now);

    // --- both ---
    LinkAnswer onLine(const QByteArray &line);
    // The whole document that came (UTF-8), once, after Received.
    QByteArray takeDocument();
    // Drops the transfer and whatever it holds.
    void abandon();
    // A transfer has started and not ended.
    bool inTransfer() const;
    // A document is coming in, or waits for its import (the server's side).
    bool receiving() const { return m_state == State::Receiving || m_state == State::Taking; }
    // A received document waits for its import (the server's side).
    bool taking() const { return m_state == State::Taking; }
    // What came, or went, for log lines: characters and parts.
    qint64 receivedLength() const { return m_receivedLength; }
    qint64 receivedParts() const { return m_receivedParts; }
    const DocumentParts *served() const { return m_sender.isSet() ? &m_sender.document() : nullptr; }
    // Bytes held for a document that is still coming.
    qsizetype held() const { return m_receiver.held(); }

private:
    enum class State { Idle, Exporting, Importing, Living, Receiving, Taking, Serving, Done };

    LinkAnswer editorExportLine(const Tjsonutils &msg);
    LinkAnswer editorImportLine(const Tjsonutils &msg, bool valid);
    LinkAnswer serverLine(const Tjsonutils &msg);
    LinkAnswer receivePart(const Tjsonutils &msg);
    LinkAnswer servePart(const Tjsonutils &msg);
    LinkAnswer editorLiveLine(const Tjsonutils &msg, bool valid);
    LinkAnswer liveStep(const Tjsonutils &msg);
    QString liveLine(const LiveStep &step) const;

    QString partLine(qint64 counter) const;
    QString askLine(qint64 counter) const;
    QString line(const QString &cmd, const QList<QPair<QString, QString>> &params, const QString &dbase = QString(),
                 const QString &ack = QString(), bool withParams = true) const;

    Side m_side;
    QString m_key;
    QString m_desthost;
    State m_state = State::Idle;
    PartSender m_sender;
    PartReceiver m_receiver;
    DocumentSource m_source;
    LiveStep m_live; // the editor's step, until the server took it
    QByteArray m_document;
    qint64 m_receivedLength = 0;
    qint64 m_receivedParts = 0;
};
