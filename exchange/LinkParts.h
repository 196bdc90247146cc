// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/DocumentParts.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

// A document moves over the server link in parts that the receiving side asks
// for by number. These two hold each end's count of it, with no socket: what
// was asked for, what came, when it is whole, and when a peer that never
// finishes has asked or sent too often.
namespace LinkParts {

// How often one part may be asked for again, in either direction; a transfer
// as a whole takes at most its parts (and the part past the end) that many
// times over.
inline constexpr int MaxReRequests = 10;

// Messages a transfer of `parts` parts may take, re-requests included.
inline qint64 messageBudget(qint64 parts)
{
    return qMax<qint64>(parts, 1) * (1 + MaxReRequests);
}

} // namespace LinkParts

// The sending end: serves the parts of one document as they are asked for.
class PartSender
{
public:
    PartSender() = default;
    explicit PartSender(std::shared_ptr<const DocumentParts> document);

    bool isSet() const { return bool(m_document); }
    const DocumentParts &document() const { return *m_document; }
    // Counts one ask for part `counter`; false with *why once the peer has
    // asked for it, or for parts in all, more often than a transfer needs.
    bool ask(qint64 counter, QString *why);
    // Asks answered so far.
    qint64 asks() const { return m_asks; }

private:
    std::shared_ptr<const DocumentParts> m_document;
    QHash<qint64, int> m_asksOf;
    qint64 m_asks = 0;
};

// The receiving end: takes the parts of one document, asks again for one that
// did not come whole, and holds what came as UTF-8 (half the memory of the
// text it stands for, whatever the characters).
class PartReceiver
{
public:
    struct Taken
    {
        enum Kind { AskFor, Complete, Failed };
        Kind kind = Failed;
        qint64 counter = 0; // AskFor: the part to ask for
        QString why;        // Failed: what was wrong
    };

    // How strictly parts are taken. The server takes its parts in order, each
    // exactly its share of the document. The editor takes every part the
    // server sends whole, numbered as the server numbers it (part 0 starts
    // the document afresh), as it always has.
    enum class Order { AsAsked, AsSent };

    // The largest document taken, in characters, and what it may take of
    // memory as UTF-8 (0: as much as its characters need).
    PartReceiver(Order order, qint64 maxSize, qint64 maxBytes = 0);

    // One part as it came: its number, the declared size of the document, the
    // declared size of the part, and the part.
    Taken take(qint64 counter, qint64 size, qint64 partSize, const QString &part);

    bool started() const { return m_declared >= 0; }
    qint64 declared() const { return m_declared; }
    qint64 length() const { return m_length; }
    qint64 parts() const { return m_parts; }
    // Bytes held for the document so far.
    qsizetype held() const { return m_utf8.size(); }
    // The whole document, handed over once; the receiver starts afresh.
    QByteArray takeDocument();
    void reset();

private:
    Taken askAgain(qint64 counter);

    Order m_order;
    qint64 m_maxSize;
    qint64 m_maxBytes;
    QByteArray m_utf8;
    qint64 m_length = 0;
    qint64 m_declared = -1; // -1 until part 0 came
    qint64 m_expected = 0;  // the part asked for
    QHash<qint64, int> m_reAsks; // of each part
    qint64 m_parts = 0;     // parts taken
    qint64 m_messages = 0;  // parts that came, taken or not
};
