// SPDX-License-Identifier: MIT
// The list operations of TDBMaint: combo-box contents from a SELECT.
#include "store/TDBMaint.h"
#include "store/TDBMaintDetail.h"

#include <QSqlQuery>

#include <functional>

using TDBMaintDetail::column;
using TDBMaintDetail::errorText;

// Runs `sql` and hands each row to `row`; stops at the first failure (engine
// error or unknown column) and returns the error text, empty on success.
static QString forEachRow(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                          const QStringList &needed, const std::function<void(const QSqlQuery &, const QList<int> &)> &row)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (int i = 0; ok && i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        ok = ok && q.exec();
    }
    if (!ok)
        return errorText(q.lastError());
    QList<int> cols;
    const QSqlRecord rec = q.record();
    for (const QString &name : needed) {
        const int i = column(rec, name);
        if (i < 0)
            return QStringLiteral("column %1 does not exist").arg(name);
        cols << i;
    }
    while (q.next())
        row(q, cols);
    if (q.lastError().isValid())
        return errorText(q.lastError());
    return {};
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
    forEachRow(database(), sql, binds, {idColumn, captionColumn}, [&](const QSqlQuery &q, const QList<int> &c) {
        const QString caption = q.value(c[1]).toString().trimmed();
        list.append(TDBObjlist{caption, QVariant(q.value(c[0]).toString().trimmed()), QVariant(caption), QString()});
    });
    return list;
}

TDBList TDBMaint::SelectOwnerList(const QString &first, const QString &sql, const QString &idColumn,
                                  const QString &captionColumn, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(database(), sql, binds, {idColumn, captionColumn}, [&](const QSqlQuery &q, const QList<int> &c) {
        const QString caption = q.value(c[1]).toString().trimmed();
        list.append(TDBObjlist{caption, q.value(c[0]), QVariant(caption), QString()});
    });
    return list;
}

TDBList TDBMaint::SelectDetailList(const QString &first, const QString &sql, const QString &extraColumn,
                                   const QString &idColumn, const QString &captionColumn,
                                   const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(database(), sql, binds, {extraColumn, idColumn, captionColumn},
               [&](const QSqlQuery &q, const QList<int> &c) {
                   list.append(TDBObjlist{q.value(c[2]).toString().trimmed(), q.value(c[1]), q.value(c[2]),
                                          q.value(c[0]).toString()});
               });
    return list;
}

static QString joinedCaption(const QSqlQuery &q, const QList<int> &cols, int from)
{
    QString caption;
    for (int i = from; i < cols.size(); ++i)
        caption += q.value(cols[i]).toString().trimmed() + QLatin1Char(' ');
    return caption;
}

TDBList TDBMaint::SelectJoinedList(const QString &first, const QString &sql, const QString &extraColumn,
                                   const QString &captionValueColumn, const QString &idColumn,
                                   const QStringList &captionColumns, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(database(), sql, binds, QStringList{extraColumn, captionValueColumn, idColumn} + captionColumns,
               [&](const QSqlQuery &q, const QList<int> &c) {
                   list.append(TDBObjlist{joinedCaption(q, c, 3), q.value(c[2]), q.value(c[1]),
                                          q.value(c[0]).toString()});
               });
    return list;
}

TDBList TDBMaint::SelectJoinedIdList(const QString &first, const QString &sql, const QString &idColumn,
                                     const QStringList &captionColumns, const QVariantList &binds)
{
    LastError.clear();
    TDBList list = startList(first);
    const QString error = forEachRow(database(), sql, binds, QStringList{idColumn} + captionColumns,
                                     [&](const QSqlQuery &q, const QList<int> &c) {
                                         list.append(TDBObjlist{joinedCaption(q, c, 1), q.value(c[0]), QVariant(),
                                                                QString()});
                                     });
    if (!error.isEmpty())
        LastError = error;
    return list;
}

