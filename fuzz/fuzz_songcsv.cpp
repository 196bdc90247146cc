// SPDX-License-Identifier: MIT
// Song files as CSV: read, planned against a real catalogue; and a cell
// escaped for a spreadsheet reads back as it was.
#include "FuzzSupport.h"

#include "catalogue/SongTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    // The row count is capped, and each row is paired with its source line.
    const SongTransfer::Table table = SongTransfer::readCsv(bytes);
    Fuzz::require(table.rows.size() <= SongTransfer::MaxSongRows, "no more rows than a catalogue holds");
    Fuzz::require(table.rows.size() == table.lines.size(), "each row has its line");
    const SongTransfer::Plan plan = SongTransfer::plan(Fuzz::database(), table);
    Fuzz::require(table.error.isEmpty() || !plan.ok(), "an unreadable file is no plan");
    for (const SongTransfer::Row &row : plan.rows) {
        // Refused rows are not checked; only rows that would be taken must be free of NUL and have
        // a title of 1 to 35 characters.
        if (row.outcome == SongTransfer::Refused)
            continue;
        Fuzz::require(!row.title.contains(QChar()) && !row.artist.contains(QChar()) && !row.link.contains(QChar()),
                      "no NUL is taken into the catalogue");
        Fuzz::require(!row.title.isEmpty() && row.title.size() <= 35, "a title taken fits the song dialog");
    }

    // The first 200 bytes form one cell. Escaping must round-trip, and the result must not start
    // with = + - @ tab or CR, which a spreadsheet would read as the start of a formula.
    const QString cell = QString::fromUtf8(bytes.left(200));
    const QString escaped = SongTransfer::toSpreadsheetCell(cell);
    Fuzz::require(SongTransfer::fromSpreadsheetCell(escaped) == cell, "an escaped cell reads back");
    Fuzz::require(escaped.isEmpty() || !QStringLiteral("=+-@\t\r").contains(escaped.at(0)),
                  "no exported cell starts a formula");
    return 0;
}
