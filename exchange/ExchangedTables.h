// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The tables and columns of the full-database document: the one place that
// says what goes on the wire. The document's writer selects these columns in
// this order, the import reads them by these rules, and the schema test holds
// every column of the database to this list or to the local ones below: a
// column that is in neither would change the document unnoticed.
//
// Adding a column to the document changes what every backup, server and cloud
// copy holds: raise FormatVersion and say what changed in the log below.
//
// Format log:
//   1  the seventeen tables as the editor, the server and the devices exchange
//      them since the first release.
namespace ExchangedTables {

inline constexpr int FormatVersion = 1;

// How a column's text goes out and comes back in.
enum class Kind {
    Int,     // a decimal integer; an empty value is NULL
    Text,    // as it is; an empty value is NULL
    YesNo,   // written "1"/"0"; read 1 for "1" or "true" (any letter case), else 0
    Date,    // the programme's date, written with its ".S" suffix, read by the midnight-to-20:00 rule
    Key,     // an integer that must be there: an empty value fails the row
    KeyText, // a text that must be there as a key: an empty value is an empty text
    Ignored, // written as stored, read as 0 (what the devices set, never the editor)
};

struct Column
{
    const char *name; // as the document names it (lower case)
    Kind kind;
    // What an import takes, as the editing dialogs do: at most this many
    // characters (UTF-16 code units), or bytes of UTF-8; 0 for no limit.
    int maxChars = 0;
    int maxBytes = 0;
};

struct Table
{
    const char *name; // as the document names it (lower case); the database's letter case does not matter
    std::vector<Column> columns;
    // At most `maxRows` rows with the same value of column `rowsPer` (a
    // playlist's entries); none without it.
    const char *rowsPer = nullptr;
    int maxRows = 0;
};

// The exchanged tables in the order the document holds them.
const std::vector<Table> &tables();
// Their names in that order.
const QStringList &exportOrder();
// The order in which an import replaces them (a table after those it refers to).
const QStringList &importOrder();
// The table of that name (letter case ignored); nullptr for a table not exchanged.
const Table *find(QStringView name);

// The database's own tables that never enter the document: the fixed key and
// measure lists, and what only this program needs.
const QStringList &localTables();

// "select a,b,c from t": the columns of one table as the document writes them.
QString selectSql(const Table &table);
// "insert into t (a,b,c) values(?,?,?)"
QString insertSql(const Table &table);

} // namespace ExchangedTables
