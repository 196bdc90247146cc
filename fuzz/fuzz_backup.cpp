// SPDX-License-Identifier: MIT
// Backup files: the reader with its checksum test, then the restore into a
// real database. Most inputs fail the checksum, so each also runs with a
// checksum member appended that matches, to reach the import.
#include "FuzzSupport.h"

#include "exchange/BackupFiles.h"
#include "exchange/ImportPipeline.h"
#include "exchange/SkippedRows.h"
#include "exchange/Tjsonutils.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>

namespace {
ImportResult restore(const QByteArray &bytes)
{
    const QString path = QDir(Fuzz::home()).filePath(QStringLiteral("fuzz.exp"));
    QFile f(path);
    Fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
                  "the input can be written");
    f.close();
    const ImportOptions options{QDir(Fuzz::home()).filePath(QStringLiteral("Savings")), Texts()};
    return ImportPipeline::restoreFile(Fuzz::database(), path, options);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    ImportResult result = restore(bytes);
    Fuzz::require(result.status != ImportResult::Unreadable, "a written file is readable");

    // The line count starts after a byte-order mark; the member adds no line.
    QByteArray fixed = bytes + ",\"checksum\" : \"" + QByteArray(40, '0') + "\"}";
    const bool bom = fixed.startsWith("\xEF\xBB\xBF");
    const int lines = Tjsonutils::lineCount(QByteArrayView(fixed).sliced(bom ? 3 : 0));
    fixed.replace(fixed.size() - 42, 40, Tjsonutils::lineChecksum(lines).toLatin1());
    result = restore(fixed);
    Fuzz::require(result.status != ImportResult::ChecksumError, "a matching checksum passes");
    Fuzz::require(!Fuzz::database().InTransaction(), "a restore leaves no transaction open");
    // The rows left out are listed, each cut short, so they have a bound of their own.
    Fuzz::require(result.report.size() - result.skippedReport.size() < 2000, "a report never repeats a long value");
    Fuzz::require(result.skippedReport.size() <= SkippedRows::MaxReportChars, "the rows left out are listed briefly");
    return 0;
}
