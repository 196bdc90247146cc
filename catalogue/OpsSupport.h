// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"
#include "store/TDBMaint.h"
#include "store/Transaction.h"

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
        if (const Result r = db.ExecSql(sql, binds); !r.ok())
            return r;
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
    const ResultOf<int> found = db.RecordCount(sql, binds);
    if (!found.ok())
        return found;
    return found.value == 0 ? Result::done() : Result::refused();
}

// The id one above the highest `column` of `table`; `whenEmpty` for an empty
// table, as the table's rule reads its maximum ("max(id)+1" gives 0, "max(id)"
// plus one gives 1). Failed, with -1, when the look-up fails. `table` and
// `column` are fixed names, never user text.
inline ResultOf<int> nextId(TDBMaint &db, const char *table, int whenEmpty, const char *column = "id")
{
    const ResultOf<QString> text = db.FirstRowText(QStringLiteral("select coalesce(max(%1)+1,%2) from %3")
                                                       .arg(QLatin1String(column))
                                                       .arg(whenEmpty)
                                                       .arg(QLatin1String(table)));
    if (!text.ok())
        return {text, -1};
    bool ok = false;
    const int id = text.value.toInt(&ok);
    if (!ok)
        return {Result::failed(QStringLiteral("no next id in %1").arg(QLatin1String(table))), -1};
    return ResultOf<int>::of(id);
}

} // namespace OpsSupport
