// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TDBMaint;

// Songs in from a spreadsheet (CSV or the first sheet of an .xlsx workbook,
// with a header row naming the columns code, title, artist, duration and link
// in any order) and out as CSV in the same layout. An import is planned first:
// every row gets its outcome before anything changes.
namespace SongTransfer {

// Song codes run 1..999: a file with more rows under its header holds more
// than any catalogue can, and is refused before it is read whole.
inline constexpr int MaxSongCode = 999;
inline constexpr int MaxSongRows = MaxSongCode;

// The cells of a file: the header row and the rows under it.
struct Table
{
    QStringList header;
    QList<QStringList> rows;
    QList<int> lines; // the file's line (CSV) or row (sheet) number of each row
    QString error;    // why the file could not be read; empty when it could
};

// CSV: UTF-8 with or without BOM, comma or semicolon (the one the header row
// uses), quoted fields as RFC 4180 writes them, CR LF or LF.
Table readCsv(const QByteArray &bytes);
// The first sheet of an Office Open XML workbook. The parts read are
// unpacked within fixed bounds, whatever their headers declare; a part that
// is not well-formed refuses the file.
Table readXlsx(const QString &path);
// By the file's ending: .xlsx is a workbook, anything else CSV.
Table readFile(const QString &path);

enum Outcome { NewSong, NewSongNewArtist, AlreadyThere, Refused };

struct Row
{
    int line = 0;
    QString code;
    QString title;  // capitalised as the song dialog does
    QString artist;
    QString duration; // mm:ss
    QString link;
    Outcome outcome = Refused;
    QString reason; // why it is refused
};

struct Plan
{
    QList<Row> rows;
    QString error; // the file as a whole cannot be imported (unreadable, a column missing)
    int count(Outcome outcome) const;
    bool ok() const { return error.isEmpty(); }
};

// What each row would do, checked against the catalogue and the rows before it.
Plan plan(TDBMaint &db, const Table &table);

// What an import did: a failure or refusal (why nothing was imported) with
// the rows skipped and refused.
struct Applied : ::Result
{
    int added = 0;
    int newArtists = 0;
    int skipped = 0; // already there
    int refused = 0;
};

// Imports the plan in one transaction. With refused rows nothing is imported
// unless `skipRefused`, which imports the good rows.
Applied apply(TDBMaint &db, const Plan &plan, bool skipRefused);

// The whole catalogue (the break song aside) as CSV with a header row, by
// code, UTF-8, CR LF; false with *error on an engine error. A cell that a
// spreadsheet would take for a formula (=, +, -, @, tab, CR first) gets an
// apostrophe in front, which an import takes off again.
bool exportCsv(TDBMaint &db, QByteArray &out, QString *error);

// A cell as exported, and the cell an imported one stands for.
QString toSpreadsheetCell(const QString &value);
QString fromSpreadsheetCell(const QString &cell);

// The outcome as a user reads it.
QString outcomeText(const Row &row);

} // namespace SongTransfer
