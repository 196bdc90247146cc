// SPDX-License-Identifier: MIT
#pragma once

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
// The first sheet of an Office Open XML workbook.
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

struct Result
{
    int added = 0;
    int newArtists = 0;
    int skipped = 0; // already there
    int refused = 0;
    QString error; // the engine's message, or why nothing was imported
    bool ok() const { return error.isEmpty(); }
};

// Imports the plan in one transaction. With refused rows nothing is imported
// unless `skipRefused`, which imports the good rows.
Result apply(TDBMaint &db, const Plan &plan, bool skipRefused);

// The whole catalogue (the break song aside) as CSV with a header row, by
// code, UTF-8, CR LF; false with *error on an engine error.
bool exportCsv(TDBMaint &db, QByteArray &out, QString *error);

// The outcome as a user reads it.
QString outcomeText(const Row &row);

} // namespace SongTransfer
