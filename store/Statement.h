// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>
#include <string_view>

class TDBMaint;
struct sqlite3;
struct sqlite3_stmt;

// One SQL statement prepared once on a connection's SQLite handle, with values
// bound by position (never spliced), stepped row by row and finalised when it
// goes out of scope. Everything that runs SQL goes through it: the database
// access object, the page datasets, the document and the imports.
class Statement
{
public:
    Statement(TDBMaint &db, const QString &sql);
    Statement(sqlite3 *handle, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // The SQLite handle of an open TDBMaint; nullptr when it is not open.
    static sqlite3 *handleOf(TDBMaint &db);

    // False when the statement could not be prepared (error() says why).
    bool isValid() const { return m_stmt != nullptr; }
    // The engine's message of the last failure.
    QString error() const { return m_error; }
    // The last failure was the bound values' own (a constraint, a value of the
    // wrong type or too large): the engine undid that statement only, and the
    // connection and its transaction go on.
    bool failedOnValues() const;

    // Parameters are numbered from 0.
    void bindNull(int i);
    void bindInt(int i, qint64 value);
    void bindText(int i, std::string_view utf8);
    void bindText(int i, const QString &text);
    // Binds without a copy: `utf8` must stay unchanged until the statement has
    // been stepped (bulk inserts bind buffers they reuse for every row).
    void bindTextNoCopy(int i, std::string_view utf8);
    // A value of any kind: null, whole number, real, else its text.
    void bind(int i, const QVariant &value);
    void bindAll(const QVariantList &values);

    enum Step { Row, Done, Error };
    // Runs to the next row.
    Step step();
    // Runs a statement to its first row or its end; true unless it failed.
    // The statement is reset for the next bound values either way.
    bool exec();
    void reset();

    // Columns of the current row.
    int columnCount() const;
    QString columnName(int column) const;
    // Column of that name, letter case ignored; -1 when there is none.
    int columnIndex(const QString &name) const;
    bool isNull(int column) const;
    qint64 columnInt(int column) const;
    // Valid until the next step.
    std::string_view columnUtf8(int column) const;
    QString columnText(int column) const;
    // Null, a whole number (qlonglong), a real, or text, as the engine stored it.
    QVariant columnValue(int column) const;

    // The engine's statement, for readers that take values straight from it.
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    void prepare(const QString &sql);
    void fail();

    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
    int m_errorCode = 0;
};
