// SPDX-License-Identifier: MIT
#include "exchange/SkippedRows.h"

#include "base/texts/Texts.h"
#include "store/Utils.h"

void SkippedRows::add(const QString &table, qint64 position, const QString &reason)
{
    ++m_count;
    ++m_perTable[table];
    if (m_listed.size() >= MaxListed)
        return;
    // One line each, however long or strange the words; cut in the middle, so
    // that both the value quoted at the start and what is wrong with it stay.
    QString shown = VisibleText(reason);
    if (shown.size() > MaxReason + 1)
        shown = shown.left(MaxReason * 2 / 3) + QStringLiteral("…") + shown.right(MaxReason / 3);
    m_listed.append({table, position, shown});
}

void SkippedRows::forgetTable(const QString &table)
{
    m_count -= m_perTable.take(table);
    m_listed.removeIf([&](const Row &row) { return row.table == table; });
}

QString SkippedRows::report(const Texts &texts) const
{
    if (m_count == 0)
        return {};
    QString out = texts.Text("importRowsSkipped").arg(m_count);
    for (const Row &row : m_listed)
        out += QLatin1String("\r\n") + texts.Text("importSkippedRow").arg(row.table, QString::number(row.position), row.reason);
    if (m_count > m_listed.size())
        out += QLatin1String("\r\n") + texts.Text("importMoreSkipped").arg(m_count - m_listed.size());
    return out;
}
