// SPDX-License-Identifier: MIT
// document, backup and restore: the full-database document and backup files.
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/Environment.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "store/OutputFile.h"
#include "store/TDBMaint.h"

namespace Commands {

// Takes no arguments. The usage check comes before the database is opened, so a misused command
// touches nothing. Each of the three possible failures reports under the same catalogue key,
// expFailed, with its own reason as the detail.
int document(Ctl::Context &ctl, QStringList args)
{
    if (!args.isEmpty())
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    // Gathered in a temporary file as it is built and printed once complete:
    // memory stays flat, and a document that fails prints nothing.
    OutputFile out(QStringLiteral("-"));
    if (!out.open())
        return ctl.fail(QStringLiteral("expFailed"), out.errorString());
    // The document is written into the OutputFile's file, not into the stream; commit() is the
    // step that delivers it, and its own failure is reported too.
    const FullDbDocumentWrite doc = writeFullDbDocument(db, out.file());
    if (!doc.ok())
        return ctl.fail(QStringLiteral("expFailed"), doc.error);
    if (!out.commit())
        return ctl.fail(QStringLiteral("expFailed"), out.errorString());
    return Ctl::Success;
}

// Writes one backup file into the data folder's savings folder. On success it prints the file's
// path on a line of its own, as the command's only output.
int backup(Ctl::Context &ctl, QStringList args)
{
    if (!args.isEmpty())
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(db, ctl.folder().savingsFolder());
    if (!written.ok())
        return ctl.fail(QStringLiteral("expFailed"), written.error);
    Ctl::out(written.path + QLatin1Char('\n'));
    return Ctl::Success;
}

// Takes exactly one argument, the file to restore from; import options come from the context's
// environment. Each result status maps to a catalogue message. Unreadable and Failed share the
// generic restFailed message after the switch, with the pipeline's report as the detail.
int restore(Ctl::Context &ctl, QStringList args)
{
    if (args.size() != 1)
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    const ImportResult result = ImportPipeline::restoreFile(db, args.at(0), ImportOptions::of(ctl.environment()));
    switch (result.status) {
    case ImportResult::Imported:
        Ctl::out(ctl.texts().Text(QStringLiteral("restOver")) + QLatin1Char('\n') + result.report.trimmed()
                 + QLatin1Char('\n'));
        return Ctl::Success;
    case ImportResult::ChecksumError:
        return ctl.fail(QStringLiteral("checksumerror"));
    case ImportResult::NotBackedUp:
        // The detail is the autoBackupFailed text, then the pipeline's report on the following
        // line.
        return ctl.fail(QStringLiteral("restFailed"), ctl.texts().Text("autoBackupFailed") + QLatin1Char('\n') + result.report);
    case ImportResult::Unreadable:
    case ImportResult::Failed:
        break;
    }
    return ctl.fail(QStringLiteral("restFailed"), result.report);
}

} // namespace Commands
