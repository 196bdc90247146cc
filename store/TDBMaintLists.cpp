// SPDX-License-Identifier: MIT
// The list operations of TDBMaint: combo-box contents from a SELECT.
#include "store/TDBMaint.h"

#include "store/Statement.h"

#include <functional>


// Runs `sql` and hands each row to `row` with the columns of `needed`; stops
// at the first failure (engine error or unknown column) and returns the error
// text, empty on success.
static QString forEachRow(TDBMaint &db, const QString &sql, const QVariantList &binds, const QStringList &needed,
                          const std::function<void(const Statement &, const QList<int> &)> &row)
{
    Statement st(db, sql);
    if (!st.isValid())
        return st.error();
    st.bindAll(binds);
    QList<int> cols;
    for (const QString &name : needed) {
        const int i = st.columnIndex(name);
        if (i < 0)
            return QStringLiteral("column %1 does not exist").arg(name);
        cols << i;
    }
    Statement::Step step;
    while ((step = st.step()) == Statement::Row)
        row(st, cols);
    return step == Statement::Error ? st.error() : QString();
}

static TDBList startList(const QString &first)
{
    TDBList list;
    if (!first.isEmpty())
        list.append(TDBObjlist{first, QVariant(-1), QVariant(first), QString()});
    return list;
}

TDBList TDBMaint::SelectList(const QString &first, const QString &sql, const QString &idColumn,
                             const QString &captionColumn, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(*this, sql, binds, {idColumn, captionColumn}, [&](const Statement &q, const QList<int> &c) {
        const QString caption = q.columnValue(c[1]).toString().trimmed();
        list.append(TDBObjlist{caption, QVariant(q.columnValue(c[0]).toString().trimmed()), QVariant(caption), QString()});
    });
    return list;
}

TDBList TDBMaint::SelectOwnerList(const QString &first, const QString &sql, const QString &idColumn,
                                  const QString &captionColumn, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(*this, sql, binds, {idColumn, captionColumn}, [&](const Statement &q, const QList<int> &c) {
        const QString caption = q.columnValue(c[1]).toString().trimmed();
        list.append(TDBObjlist{caption, q.columnValue(c[0]), QVariant(caption), QString()});
    });
    return list;
}

TDBList TDBMaint::SelectDetailList(const QString &first, const QString &sql, const QString &extraColumn,
                                   const QString &idColumn, const QString &captionColumn,
                                   const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(*this, sql, binds, {extraColumn, idColumn, captionColumn},
               [&](const Statement &q, const QList<int> &c) {
                   list.append(TDBObjlist{q.columnValue(c[2]).toString().trimmed(), q.columnValue(c[1]), q.columnValue(c[2]),
                                          q.columnValue(c[0]).toString()});
               });
    return list;
}

static QString joinedCaption(const Statement &q, const QList<int> &cols, int from)
{
    QString caption;
    for (int i = from; i < cols.size(); ++i)
        caption += q.columnValue(cols[i]).toString().trimmed() + QLatin1Char(' ');
    return caption;
}

TDBList TDBMaint::SelectJoinedList(const QString &first, const QString &sql, const QString &extraColumn,
                                   const QString &captionValueColumn, const QString &idColumn,
                                   const QStringList &captionColumns, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(*this, sql, binds, QStringList{extraColumn, captionValueColumn, idColumn} + captionColumns,
               [&](const Statement &q, const QList<int> &c) {
                   list.append(TDBObjlist{joinedCaption(q, c, 3), q.columnValue(c[2]), q.columnValue(c[1]),
                                          q.columnValue(c[0]).toString()});
               });
    return list;
}

TDBList TDBMaint::SelectJoinedIdList(const QString &first, const QString &sql, const QString &idColumn,
                                     const QStringList &captionColumns, const QVariantList &binds)
{
    LastError.clear();
    TDBList list = startList(first);
    const QString error = forEachRow(*this, sql, binds, QStringList{idColumn} + captionColumns,
                                     [&](const Statement &q, const QList<int> &c) {
                                         list.append(TDBObjlist{joinedCaption(q, c, 1), q.columnValue(c[0]), QVariant(),
                                                                QString()});
                                     });
    if (!error.isEmpty())
        LastError = error;
    return list;
}

