// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string_view>

class TDBMaint;
struct sqlite3;
struct sqlite3_stmt;

// One insert statement prepared once and run for many rows, straight on the
// connection's SQLite handle: a whole-database import runs it some 100,000
// times. Values are always bound, never spliced.
class RowInserter
{
public:
    RowInserter(TDBMaint &db, const QString &sql);
    ~RowInserter();
    RowInserter(const RowInserter &) = delete;
    RowInserter &operator=(const RowInserter &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    QString error() const { return m_error; }

    // Parameters are numbered from 0.
    void bindNull(int i);
    void bindInt(int i, int value);
    void bindText(int i, std::string_view utf8);

    // Runs the statement with the bound values and resets it for the next row.
    bool exec();

private:
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

// Reads a decimal integer as the program reads integer parameters: blanks
// around it ignored, an optional sign; false when it is not one.
bool parseInt(std::string_view text, int &value);
