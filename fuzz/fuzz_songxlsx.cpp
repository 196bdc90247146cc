// SPDX-License-Identifier: MIT
// Song files as .xlsx: the workbook's first sheet read from a file, then
// planned against a real catalogue.
#include "FuzzSupport.h"

#include "catalogue/SongTransfer.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QDir(Fuzz::home()).filePath(QStringLiteral("fuzz.xlsx"));
    QFile f(path);
    Fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate)
                      && f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
                  "the input can be written");
    f.close();
    const SongTransfer::Table table = SongTransfer::readFile(path);
    Fuzz::require(table.error.isEmpty() || table.rows.isEmpty(), "a refused file gives no rows");
    Fuzz::require(table.rows.size() <= SongTransfer::MaxSongRows, "no more rows than a catalogue holds");
    for (const QStringList &row : table.rows)
        Fuzz::require(row.size() <= 16384, "no row reaches past column XFD");
    SongTransfer::plan(Fuzz::database(), table);
    return 0;
}
