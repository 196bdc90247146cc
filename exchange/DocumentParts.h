// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A document cut into the parts the server link moves: part n is the text
// from character n × 7000 on, at most 7000 characters. Characters are counted
// as the protocol counts them (a surrogate pair is one). Both sides of the
// link cut a document this way: the program when it sends, the server when it
// serves its copy.
class DocumentParts
{
public:
    static constexpr int PartSize = 7000;

    DocumentParts() = default;
    explicit DocumentParts(QString text);

    const QString &text() const { return m_text; }
    // The document's length in characters.
    qsizetype length() const { return m_length; }
    int count() const { return int((m_length + PartSize - 1) / PartSize); }
    // Empty for a number past the end.
    QString part(qint64 n) const;
    qsizetype partLength(qint64 n) const;

    // Characters of a text as the protocol counts them.
    static qsizetype characterCount(QStringView text);

private:
    QString m_text;
    qsizetype m_length = 0;
    QList<qsizetype> m_starts{0}; // where each part starts, then the end
};
