// SPDX-License-Identifier: MIT
// The list operations of TDBMaint: combo-box contents from a SELECT.
#include "store/TDBMaint.h"

#include "store/Statement.h"

#include <functional>

namespace {

// Runs `sql` and appends to `list` what `entry` makes of each row, given the
// columns of `needed`; stops at the first failure (engine error or unknown
// column), keeping the entries made before it. `first`, unless empty, starts
// the list with the id -1.
ResultOf<TDBList> readList(TDBMaint &db, const QString &first, const QString &sql, const QVariantList &binds,
                           const QStringList &needed,
                           const std::function<TDBObjlist(const Statement &, const QList<int> &)> &entry)
{
    // Every return path hands back out.value, so entries appended before a failure reach the
    // caller together with that failure.
    ResultOf<TDBList> out;
    if (!first.isEmpty())
        out.value.append(TDBObjlist{first, QVariant(-1), QVariant(first), QString()});
    Statement st(db, sql);
    // A statement that is not valid fails before anything is bound. The list then holds only the
    // first entry, if there is one.
    if (!st.isValid())
        return {Result::failed(st.error()), out.value};
    st.bindAll(binds);
    // Column names resolve to indexes once, before any row is read. cols keeps the order of
    // needed, so entry reads cols[k] for needed[k]. An unknown name fails before the first step,
    // so no row entries are added.
    QList<int> cols;
    for (const QString &name : needed) {
        const int i = st.columnIndex(name);
        if (i < 0)
            return {Result::failed(QStringLiteral("column %1 does not exist").arg(name)), out.value};
        cols << i;
    }
    Statement::Step step;
    // Rows are read until step answers something other than Row. Only Error counts as a failure;
    // any other answer ends the rows normally.
    while ((step = st.step()) == Statement::Row)
        out.value.append(entry(st, cols));
    if (step == Statement::Error)
        return {Result::failed(st.error()), out.value};
    return out;
}

// Joins the trimmed text of the columns from index `from` on, each followed by one space, so the
// caption keeps a trailing space: "Smith" and " Ann " give "Smith Ann ". With no columns from
// `from` on, the caption is empty.
QString joinedCaption(const Statement &q, const QList<int> &cols, int from)
{
    QString caption;
    for (int i = from; i < cols.size(); ++i)
        caption += q.columnValue(cols[i]).toString().trimmed() + QLatin1Char(' ');
    return caption;
}

} // namespace

ResultOf<TDBList> TDBMaint::SelectList(const QString &first, const QString &sql, const QString &idColumn,
                                       const QString &captionColumn, const QVariantList &binds)
{
    // needed is {idColumn, captionColumn}, so c[0] is the id and c[1] the caption. The id is kept
    // as trimmed text, so a numeric id 7 becomes the text "7".
    return readList(*this, first, sql, binds, {idColumn, captionColumn}, [](const Statement &q, const QList<int> &c) {
        const QString caption = q.columnValue(c[1]).toString().trimmed();
        return TDBObjlist{caption, QVariant(q.columnValue(c[0]).toString().trimmed()), QVariant(caption), QString()};
    });
}

ResultOf<TDBList> TDBMaint::SelectOwnerList(const QString &first, const QString &sql, const QString &idColumn,
                                            const QString &captionColumn, const QVariantList &binds)
{
    // Reads the same columns as SelectList, but the id keeps the engine's value and type instead
    // of becoming text.
    return readList(*this, first, sql, binds, {idColumn, captionColumn}, [](const Statement &q, const QList<int> &c) {
        const QString caption = q.columnValue(c[1]).toString().trimmed();
        return TDBObjlist{caption, q.columnValue(c[0]), QVariant(caption), QString()};
    });
}

ResultOf<TDBList> TDBMaint::SelectDetailList(const QString &first, const QString &sql, const QString &extraColumn,
                                             const QString &idColumn, const QString &captionColumn,
                                             const QVariantList &binds)
{
    // c[0] is extra, c[1] the id and c[2] the caption. The shown caption is trimmed while
    // captionValue keeps the raw value, and extra keeps its untrimmed text.
    return readList(*this, first, sql, binds, {extraColumn, idColumn, captionColumn},
                    [](const Statement &q, const QList<int> &c) {
                        return TDBObjlist{q.columnValue(c[2]).toString().trimmed(), q.columnValue(c[1]),
                                          q.columnValue(c[2]), q.columnValue(c[0]).toString()};
                    });
}

ResultOf<TDBList> TDBMaint::SelectJoinedList(const QString &first, const QString &sql, const QString &extraColumn,
                                             const QString &captionValueColumn, const QString &idColumn,
                                             const QStringList &captionColumns, const QVariantList &binds)
{
    // The caption columns follow the three fixed columns, so joinedCaption starts at index 3. An
    // empty captionColumns gives an empty caption.
    return readList(*this, first, sql, binds, QStringList{extraColumn, captionValueColumn, idColumn} + captionColumns,
                    [](const Statement &q, const QList<int> &c) {
                        return TDBObjlist{joinedCaption(q, c, 3), q.columnValue(c[2]), q.columnValue(c[1]),
                                          q.columnValue(c[0]).toString()};
                    });
}

ResultOf<TDBList> TDBMaint::SelectJoinedIdList(const QString &first, const QString &sql, const QString &idColumn,
                                               const QStringList &captionColumns, const QVariantList &binds)
{
    // The caption columns start at index 1. The caption value stays null and extra stays empty.
    return readList(*this, first, sql, binds, QStringList{idColumn} + captionColumns,
                    [](const Statement &q, const QList<int> &c) {
                        return TDBObjlist{joinedCaption(q, c, 1), q.columnValue(c[0]), QVariant(), QString()};
                    });
}
