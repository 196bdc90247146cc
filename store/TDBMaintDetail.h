// SPDX-License-Identifier: MIT
#pragma once

#include <QSqlError>
#include <QSqlRecord>
#include <QString>

// Shared by the parts of TDBMaint.
namespace TDBMaintDetail {

// The engine's own words when it gave any, else Qt's summary.
inline QString errorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// Case-insensitive column lookup (QSqlRecord::indexOf already ignores case,
// but a failed lookup must count as a failure, not as column 0).
inline int column(const QSqlRecord &rec, const QString &name)
{
    int i = rec.indexOf(name);
    if (i >= 0)
        return i;
    for (int c = 0; c < rec.count(); ++c)
        if (rec.fieldName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace TDBMaintDetail
