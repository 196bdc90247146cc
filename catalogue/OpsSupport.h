// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/SongOps.h"

#include "store/Transaction.h"
#include "store/TDBMaint.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <utility>

// Helpers the operation files share.
namespace OpsSupport {

using Statements = QList<std::pair<QString, QVariantList>>;

// Runs the statements in order inside the caller's transaction; the engine's
// message of the first failure, or done.
inline Result execAll(TDBMaint &db, const Statements &statements)
{
    for (const auto &[sql, binds] : statements) {
        if (!db.ExecSql(sql, binds))
            return Result::failed(db.LastError);
    }
    return Result::done();
}

// Runs the statements in one transaction; the first failure rolls all of them back.
inline Result runAll(TDBMaint &db, const Statements &statements)
{
    return inTransaction(db, [&] { return execAll(db, statements); });
}

// A name or title another row already holds is refused before anything changes:
// done when `sql` finds no row, refused when it finds one, the engine's message
// when the look-up fails.
inline Result unused(TDBMaint &db, const QString &sql, const QVariantList &binds)
{
    const int found = db.RecordCount(sql, binds);
    if (found == 0)
        return Result::done();
    return found < 0 ? Result::failed(db.LastError) : Result::refused();
}

// The id one above the highest `column` of `table`; `whenEmpty` for an empty
// table, as the table's rule reads its maximum ("max(id)+1" gives 0, "max(id)"
// plus one gives 1). -1 with db.LastError when the look-up fails. `table` and
// `column` are fixed names, never user text.
inline int nextId(TDBMaint &db, const char *table, int whenEmpty, const char *column = "id")
{
    const QString text = db.FirstRowText(QStringLiteral("select coalesce(max(%1)+1,%2) from %3")
                                             .arg(QLatin1String(column))
                                             .arg(whenEmpty)
                                             .arg(QLatin1String(table)));
    if (!db.LastError.isEmpty())
        return -1;
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : -1;
}

} // namespace OpsSupport
