// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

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

// The one object through which the program runs its SQL. Database errors never
// propagate: every operation answers false, -1 or a partial list and keeps the
// engine's message in LastError. Each instance owns its own named connection
// (a worker thread makes its own instance on the same file).
class TDBMaint
{
public:
    TDBMaint();
    ~TDBMaint();
    TDBMaint(const TDBMaint &) = delete;
    TDBMaint &operator=(const TDBMaint &) = delete;

    // Opens the SQLite file. Does not create it (see Database::openOrCreate).
    bool Connect(const QString &connectionString);
    // Opens the SQLite file, creating an empty database when it is missing.
    bool Create(const QString &file);
    void Disconnect();
    bool Connected() const { return m_connected; }
    QString ConnectionString() const { return m_connectionString; }
    QSqlDatabase database() const;

    // Statements. User text goes in `binds` (positional '?' placeholders),
    // never into the SQL text.
    bool ExecSql(const QString &sql, const QVariantList &binds = {});
    bool ExecParams(const QString &sql, const QStringList &values, const QStringList &names,
                    const QList<int> &types);

    // How ExecParams reads a date-time value: its stored form, or false with
    // *error saying so (as ExecParams reports it).
    static bool DateTimeValue(const QString &value, QString &stored, QString *error);

    int OpenQuery(const QString &sql, const QVariantList &binds = {});
    QVariant Field(const QString &column) const; // field of the shared query's current row
    QSqlQuery &SharedQuery() { return *m_shared; }

    int MaxValue(const QString &sql);
    int RecordCount(const QString &sql, const QVariantList &binds = {});
    QString FirstRowText(const QString &sql, const QVariantList &binds = {});
    QString FirstRowText(const QString &sql, const QStringList &columns, const QStringList &prefixes,
                         const QVariantList &binds = {});

    TDBList SelectList(const QString &first, const QString &sql, const QString &idColumn,
                       const QString &captionColumn, const QVariantList &binds = {});
    TDBList SelectOwnerList(const QString &first, const QString &sql, const QString &idColumn,
                            const QString &captionColumn, const QVariantList &binds = {});
    TDBList SelectDetailList(const QString &first, const QString &sql, const QString &extraColumn,
                             const QString &idColumn, const QString &captionColumn,
                             const QVariantList &binds = {});
    TDBList SelectJoinedList(const QString &first, const QString &sql, const QString &extraColumn,
                             const QString &captionValueColumn, const QString &idColumn,
                             const QStringList &captionColumns, const QVariantList &binds = {});
    TDBList SelectJoinedIdList(const QString &first, const QString &sql, const QString &idColumn,
                               const QStringList &captionColumns, const QVariantList &binds = {});

    // True when the file starts with EF BB BF. A file that cannot be opened
    // sets *openFailed (the caller decides what that means).
    static bool HasUtf8Bom(const QString &fileName, bool *openFailed = nullptr);

    // Transactions nest: only the outermost begin/commit reach the engine; a
    // rollback anywhere rolls the whole outermost transaction back.
    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    bool InTransaction() const { return m_txDepth > 0; }

    QString LastError;
    QString LastStatement;

private:
    bool open(const QString &file, bool create);
    bool prepareAndBind(QSqlQuery &q, const QString &sql, const QVariantList &binds);
    void fail(const QSqlQuery &q, const QString &statement);

    QString m_connectionName;
    QString m_connectionString;
    bool m_connected = false;
    std::unique_ptr<QSqlQuery> m_shared;
    int m_txDepth = 0;
    bool m_txFailed = false;
};

// Commits on commit(), rolls back when it goes out of scope uncommitted.
class TDBTransaction
{
public:
    explicit TDBTransaction(TDBMaint &db) : m_db(db), m_open(db.BeginTransaction()) {}
    ~TDBTransaction() { if (m_open) m_db.Rollback(); }
    TDBTransaction(const TDBTransaction &) = delete;
    TDBTransaction &operator=(const TDBTransaction &) = delete;
    bool isOpen() const { return m_open; }
    bool commit() { if (!m_open) return false; m_open = false; return m_db.Commit(); }
private:
    TDBMaint &m_db;
    bool m_open;
};
