// SPDX-License-Identifier: MIT
#include "store/Statement.h"

#include "store/TDBMaint.h"

#include <QSqlDriver>
#include <sqlite3.h>

sqlite3 *Statement::handleOf(TDBMaint &db)
{
    const QSqlDatabase database = db.database();
    if (!database.isOpen() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    // The Qt SQLite driver exposes its handle as a QVariant holding a sqlite3*. Checking the type
    // name keeps the cast below from running on another driver's handle.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData points at the stored pointer, so it is dereferenced once to get the handle.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

Statement::Statement(TDBMaint &db, const QString &sql) : m_handle(handleOf(db))
{
    prepare(sql);
}

Statement::Statement(sqlite3 *handle, const QString &sql) : m_handle(handle)
{
    prepare(sql);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::prepare(const QString &sql)
{
    if (!m_handle) {
        m_error = QStringLiteral("the database is not open");
        return;
    }
    const QByteArray text = sql.toUtf8();
    // Passing the byte length means no terminator is needed. Because no tail pointer is asked for,
    // only the first statement in the text is prepared.
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        fail();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    } else if (!m_stmt) {
        m_error = QStringLiteral("the statement is empty");
    }
}

void Statement::fail()
{
    m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
    // The extended code is kept for failedOnValues, while the message comes from the same failure.
    m_errorCode = sqlite3_extended_errcode(m_handle);
}

bool Statement::failedOnValues() const
{
    // The low byte of an extended code is the primary code: SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff
    // gives 19, SQLITE_CONSTRAINT.
    switch (m_errorCode & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

void Statement::bindNull(int i)
{
    // The engine numbers parameters from 1, so callers' 0-based index i becomes i + 1.
    sqlite3_bind_null(m_stmt, i + 1);
}

void Statement::bindInt(int i, qint64 value)
{
    sqlite3_bind_int64(m_stmt, i + 1, value);
}

void Statement::bindText(int i, std::string_view utf8)
{
    // SQLITE_TRANSIENT has the engine copy the text at once, so the caller's buffer may change
    // right after this call.
    sqlite3_bind_text(m_stmt, i + 1, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindTextNoCopy(int i, std::string_view utf8)
{
    sqlite3_bind_text(m_stmt, i + 1, utf8.data(), int(utf8.size()), SQLITE_STATIC);
}

void Statement::bindText(int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // `utf8` dies at the end of this method, which works only because the overload called here
    // copies.
    bindText(i, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void Statement::bind(int i, const QVariant &value)
{
    // A null QVariant of any type binds SQL NULL before its type is looked at.
    if (value.isNull()) {
        bindNull(i);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Bool binds as 0 or 1. Types not listed here, such as qulonglong or dates, bind as their
        // toString() text.
        bindInt(i, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, i + 1, value.toDouble());
        break;
    default:
        bindText(i, value.toString());
        break;
    }
}

void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i, values.at(i));
}

Statement::Step Statement::step()
{
    // An unprepared statement reports Error without touching the engine, and m_error still holds
    // why preparing failed.
    if (!m_stmt)
        return Error;
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return Row;
    case SQLITE_DONE:
        return Done;
    default:
        fail();
        return Error;
    }
}

bool Statement::exec()
{
    const bool ok = step() != Error;
    // Reset leaves the bound values in place, so a caller can rebind only what changes before the
    // next exec.
    reset();
    return ok;
}

void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    // This needs a prepared statement; columnCount is the guarded way to learn whether any columns
    // exist.
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int c = 0; c < n; ++c) {
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::columnInt(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string_view Statement::columnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_stmt, column))) : std::string_view();
}

QString Statement::columnText(int column) const
{
    const std::string_view utf8 = columnUtf8(column);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QVariant Statement::columnValue(int column) const
{
    // The type is that of this row's value, since SQLite columns may hold different types in
    // different rows.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    default:
        // Text and blob values both come back as text decoded from UTF-8.
        return QVariant(columnText(column));
    }
}
