// SPDX-License-Identifier: MIT
#include "exchange/DocumentParts.h"

DocumentParts::DocumentParts(QString text) : m_text(std::move(text))
{
    m_starts = {0};
    qsizetype inPart = 0;
    for (qsizetype i = 0; i < m_text.size();) {
        // A new start is recorded only when another character follows a full part, so a text of
        // exactly 7000 characters keeps a single start and count() stays 1.
        if (inPart == PartSize) {
            m_starts.append(i);
            inPart = 0;
        }
        // A high surrogate followed by a low one moves i by two code units but counts as one
        // character; a lone surrogate counts as one on its own.
        const bool pair = m_text[i].isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
        ++inPart;
        ++m_length;
    }
    m_starts.append(m_text.size());
}

QString DocumentParts::part(qint64 n) const
{
    if (n < 0 || n >= count())
        return {};
    return m_text.mid(m_starts[n], m_starts[n + 1] - m_starts[n]);
}

qsizetype DocumentParts::partLength(qint64 n) const
{
    if (n < 0 || n >= count())
        return 0;
    // A 15000-character text gives parts of 7000, 7000 and 1000 characters.
    return qMin<qsizetype>(PartSize, m_length - n * PartSize);
}

qsizetype DocumentParts::characterCount(QStringView text)
{
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    }
    return n;
}
