// SPDX-License-Identifier: MIT
#include "exchange/LinkParts.h"

// Keeps the counts of a parted transfer on each end. PartSender::ask() counts asks per part and in
// total against LinkParts' budgets; PartReceiver::take() checks each arriving part against the
// first declared size, appends accepted text as UTF-8 and answers with a part to ask for,
// completion or failure. takeDocument() hands the bytes over and resets for the next transfer.
PartSender::PartSender(std::shared_ptr<const DocumentParts> document) : m_document(std::move(document)) {}

bool PartSender::ask(qint64 counter, QString *why)
{
    // Each part may be asked 1 + MaxReRequests times, so an eleventh ask passes and a twelfth
    // fails.
    if (++m_asksOf[counter] > 1 + LinkParts::MaxReRequests) {
        *why = QStringLiteral("part %1 was asked for more than %2 times").arg(counter).arg(1 + LinkParts::MaxReRequests);
        return false;
    }
    // The budget counts one part past the end; a 3-part document allows 4 × 11 = 44 asks.
    if (++m_asks > LinkParts::messageBudget(m_document->count() + 1)) {
        *why = QStringLiteral("%1 parts were asked for of a document of %2 parts").arg(m_asks).arg(m_document->count());
        return false;
    }
    return true;
}

PartReceiver::PartReceiver(Order order, qint64 maxSize, qint64 maxBytes)
    : m_order(order), m_maxSize(maxSize), m_maxBytes(maxBytes)
{
}

void PartReceiver::reset()
{
    m_utf8 = QByteArray();
    m_length = 0;
    m_declared = -1;
    m_expected = 0;
    m_reAsks.clear();
    m_parts = 0;
    m_messages = 0;
}

PartReceiver::Taken PartReceiver::askAgain(qint64 counter)
{
    // Once more, a limited number of times.
    if (++m_reAsks[counter] > LinkParts::MaxReRequests)
        return {Taken::Failed, 0,
                QStringLiteral("part %1 did not arrive whole in %2 requests").arg(counter).arg(LinkParts::MaxReRequests + 1)};
    return {Taken::AskFor, counter, {}};
}

QByteArray PartReceiver::takeDocument()
{
    QByteArray document = std::move(m_utf8);
    reset();
    return document;
}

PartReceiver::Taken PartReceiver::take(qint64 counter, qint64 size, qint64 partSize, const QString &part)
{
    auto failed = [](const QString &why) { return Taken{Taken::Failed, 0, why}; };
    if (size > m_maxSize)
        return failed(QStringLiteral("a document of %1 characters is declared").arg(size));
    const bool asAsked = m_order == Order::AsAsked;
    if (m_declared < 0) {
        // A transfer starts with its part 0.
        if (asAsked && counter != 0)
            return failed(QStringLiteral("part %1 before part 0").arg(counter));
        m_declared = size;
    }
    // Parts of two documents make none: the size stays as first declared.
    if (size != m_declared)
        return failed(QStringLiteral("the declared size changed from %1 to %2 characters").arg(m_declared).arg(size));
    // Parts are counted by rounding up: a size of 2.5 PartSize gives 3 parts, and size 0 gives 0,
    // budgeted as 1.
    const qint64 partCount = (m_declared + DocumentParts::PartSize - 1) / DocumentParts::PartSize;
    if (++m_messages > LinkParts::messageBudget(partCount))
        return failed(QStringLiteral("%1 parts came for a document of %2 parts without completing it")
                          .arg(m_messages)
                          .arg(partCount));
    const qsizetype arrived = DocumentParts::characterCount(part);
    if (asAsked) {
        // Not the part asked for, or not its share of the document.
        const qint64 wanted = qMin<qint64>(DocumentParts::PartSize, m_declared - m_length);
        // A wrong part asks again for the expected part, not the one that came, leaving the held
        // text untouched.
        if (counter != m_expected || partSize != arrived || arrived != wanted)
            return askAgain(m_expected);
    } else {
        if (partSize != arrived)
            return askAgain(counter);
        // In AsSent order a part 0 discards whatever came before.
        if (counter == 0) {
            m_utf8.clear();
            m_length = 0;
            m_parts = 0;
        }
        m_expected = counter;
    }
    const QByteArray utf8 = part.toUtf8();
    // The byte limit is checked before appending, so held() never exceeds m_maxBytes.
    if (m_maxBytes > 0 && m_utf8.size() + utf8.size() > m_maxBytes)
        return failed(QStringLiteral("the document takes more than the %1 bytes a transfer may hold").arg(m_maxBytes));
    m_utf8 += utf8;
    m_length += arrived;
    ++m_parts;
    ++m_expected;
    if (m_length < m_declared)
        return {Taken::AskFor, m_expected, {}};
    return {Taken::Complete, 0, {}};
}
