// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;
class Statement;
namespace SortCollation {
struct Collator;
}

// One entry of a list result: the caption shown in a combo box and the item
// behind it (TDBObjlist / TOwnerlist share this shape; the child list of an
// owner item is always empty and is therefore left out).
struct TDBObjlist
{
    QString caption;       // text shown in the list
    QVariant id;           // id value: text for SelectList, the raw value otherwise; -1 for a first entry
    QVariant captionValue; // caption column's value (trimmed text for SelectOwnerList)
    QString extra;         // extra column's text, untrimmed
};
using TDBList = QList<TDBObjlist>;

// Field-type codes of ExecParams.
enum TFieldType : int { ftString = 1, ftInteger = 3, ftBoolean = 5, ftDateTime = 11 };

// The database connection and the operations the program runs its SQL with,
// each a Statement. Database errors never propagate: every operation answers
// with its Result, which holds the engine's message when it failed, and a
// value operation also with what it answers then (-1, an empty text, the
// entries read before the failure). Each instance owns its own named
// connection (a worker thread makes its own instance on the same file).
class TDBMaint
{
public:
    TDBMaint();
    ~TDBMaint();
    TDBMaint(const TDBMaint &) = delete;
    TDBMaint &operator=(const TDBMaint &) = delete;

    // Opens the SQLite file. Does not create it (see Database::openOrCreate).
    Result Connect(const QString &file);
    // Opens the SQLite file, creating an empty database when it is missing.
    Result Create(const QString &file);
    void Disconnect();
    bool Connected() const { return m_connected; }
    QString ConnectionString() const { return m_connectionString; }

    // Statements. User text goes in `binds` (positional '?' placeholders),
    // never into the SQL text.
    Result ExecSql(const QString &sql, const QVariantList &binds = {});
    // Binds each of `values` as its type code reads it (an empty value as
    // NULL); a value that does not read as its type fails before anything runs.
    Result ExecParams(const QString &sql, const QStringList &values, const QList<int> &types);

    // How ExecParams reads a date-time value: its stored form, or false with
    // *error saying so (as ExecParams reports it).
    static bool DateTimeValue(const QString &value, QString &stored, QString *error);

    // The number of rows; -1 when it fails.
    ResultOf<int> RecordCount(const QString &sql, const QVariantList &binds = {});
    // The first column of the first row as text; empty when there is no row,
    // the value is NULL or it fails.
    ResultOf<QString> FirstRowText(const QString &sql, const QVariantList &binds = {});

    // Combo-box contents, starting with `first` (id -1) unless it is empty.
    // A failure keeps the entries read before it.
    ResultOf<TDBList> SelectList(const QString &first, const QString &sql, const QString &idColumn,
                                 const QString &captionColumn, const QVariantList &binds = {});
    ResultOf<TDBList> SelectOwnerList(const QString &first, const QString &sql, const QString &idColumn,
                                      const QString &captionColumn, const QVariantList &binds = {});
    ResultOf<TDBList> SelectDetailList(const QString &first, const QString &sql, const QString &extraColumn,
                                       const QString &idColumn, const QString &captionColumn,
                                       const QVariantList &binds = {});
    ResultOf<TDBList> SelectJoinedList(const QString &first, const QString &sql, const QString &extraColumn,
                                       const QString &captionValueColumn, const QString &idColumn,
                                       const QStringList &captionColumns, const QVariantList &binds = {});
    ResultOf<TDBList> SelectJoinedIdList(const QString &first, const QString &sql, const QString &idColumn,
                                         const QStringList &captionColumns, const QVariantList &binds = {});

    // Transactions nest: only the outermost begin/commit reach the engine; a
    // rollback anywhere rolls the whole outermost transaction back, and its
    // commit then fails.
    Result BeginTransaction();
    Result Commit();
    Result Rollback();
    bool InTransaction() const { return m_txDepth > 0; }

    // The collation LOCALE of the connection (SortCollation), which the engine
    // owns and drops with the connection; null until Database registers one.
    SortCollation::Collator *sortCollator() const { return m_sortCollator; }
    void setSortCollator(SortCollation::Collator *collator) { m_sortCollator = collator; }

private:
    friend class Statement; // takes the engine's handle from the connection
    QSqlDatabase database() const;
    Result open(const QString &file, bool create);
    Result run(const QString &sql);

    QString m_connectionName;
    QString m_connectionString;
    bool m_connected = false;
    int m_txDepth = 0;
    bool m_txFailed = false;
    SortCollation::Collator *m_sortCollator = nullptr;
};

// Commits on commit(), rolls back when it goes out of scope uncommitted.
class TDBTransaction
{
public:
    explicit TDBTransaction(TDBMaint &db) : m_db(db), m_begun(db.BeginTransaction()), m_open(m_begun.ok()) {}
    ~TDBTransaction() { if (m_open) m_db.Rollback(); }
    TDBTransaction(const TDBTransaction &) = delete;
    TDBTransaction &operator=(const TDBTransaction &) = delete;
    bool isOpen() const { return m_open; }
    // Done when the transaction began, else the engine's message.
    const Result &begun() const { return m_begun; }
    Result commit()
    {
        if (!m_open)
            return m_begun.ok() ? Result::failed(QStringLiteral("the transaction is not open")) : m_begun;
        m_open = false;
        return m_db.Commit();
    }

private:
    TDBMaint &m_db;
    Result m_begun;
    bool m_open;
};
