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

// The id one above the table's highest (0 for an empty table); -1 with
// db.LastError when the look-up fails. `table` is a fixed name, never user text.
inline int nextId(TDBMaint &db, const char *table)
{
    const QString text = db.FirstRowText(QStringLiteral("select coalesce(max(id),-1)+1 from ") + QLatin1String(table));
    if (!db.LastError.isEmpty())
        return -1;
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : -1;
}

} // namespace OpsSupport
