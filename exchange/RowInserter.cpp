// SPDX-License-Identifier: MIT
#include "exchange/RowInserter.h"

#include "store/TDBMaint.h"

#include <QSqlDriver>
#include <charconv>
#include <sqlite3.h>

RowInserter::RowInserter(TDBMaint &db, const QString &sql)
{
    const QVariant handle = db.database().driver() ? db.database().driver()->handle() : QVariant();
    // The type-name check makes sure the driver handle really is a sqlite3 pointer before it is
    // cast.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    if (!m_handle) {
        m_error = QStringLiteral("the database is not open");
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
        // sqlite3_finalize of a null statement does nothing. Clearing m_stmt makes isValid()
        // false.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

RowInserter::~RowInserter()
{
    sqlite3_finalize(m_stmt);
}

void RowInserter::bindNull(int i)
{
    // SQLite numbers parameters from 1, so each index is shifted by one.
    sqlite3_bind_null(m_stmt, i + 1);
}

void RowInserter::bindInt(int i, int value)
{
    sqlite3_bind_int(m_stmt, i + 1, value);
}

void RowInserter::bindText(int i, std::string_view utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view only needs to live until this call
    // returns.
    sqlite3_bind_text(m_stmt, i + 1, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool RowInserter::exec()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
    // The reset runs whether or not the step succeeded, so the next row can bind. It does not
    // clear the bindings, so any value that is not bound again carries over from the row before.
    sqlite3_reset(m_stmt);
    return rc == SQLITE_DONE;
}

bool parseInt(std::string_view text, int &value)
{
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // After one '+' has been removed, a second '+' is refused. For example, "++1" gives false,
    // while " +42\n" gives 42.
    if (text.empty() || text.front() == '+')
        return false;
    // std::from_chars reads a leading '-' itself, so "-7" gives -7. A value that does not fit in
    // an int, or trailing text as in "12a", gives false.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
