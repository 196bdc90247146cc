// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Texts;

// The rows an import left out because the engine refused them (a key taken
// twice, a value of the wrong kind, an empty value where one is spliced): the
// first of them with where they stand and why, and how many there were.
class SkippedRows
{
public:
    // Rows listed by name in a report; the rest are counted.
    static constexpr int MaxListed = 50;
    // A reason is cut to about this many characters.
    static constexpr int MaxReason = 160;
    // The longest report(): the listed lines, cut as above, and the counts.
    static constexpr int MaxReportChars = 12000;

    struct Row
    {
        QString table;
        qint64 position = 0; // 1 for the first row of the table's array
        QString reason;
    };

    void add(const QString &table, qint64 position, const QString &reason);
    // A table given again replaces what was read of it before, skipped rows included.
    void forgetTable(const QString &table);

    qint64 count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    const QList<Row> &listed() const { return m_listed; }

    // The lines a report shows: how many rows were skipped, one line per
    // listed row, and the count of the others; empty when none was skipped.
    QString report(const Texts &texts) const;

private:
    QList<Row> m_listed;
    QHash<QString, qint64> m_perTable;
    qint64 m_count = 0;
};
