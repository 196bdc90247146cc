// SPDX-License-Identifier: MIT
// document, backup and restore: the full-database document and backup files.
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/texts/MoreTexts.h"
#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ImportPipeline.h"
#include "store/TDBMaint.h"

namespace Commands {

int document(QStringList args)
{
    if (!args.isEmpty())
        return Ctl::Usage;
    TDBMaint db;
    if (!Ctl::openDatabase(db))
        return Ctl::Failed;
    const FullDbDocumentUtf8 doc = buildFullDbDocumentUtf8(db);
    if (!doc.complete)
        return Ctl::fail(QStringLiteral("expFailed"), doc.error);
    Ctl::out(QByteArrayView(doc.utf8));
    return Ctl::Success;
}

int backup(QStringList args)
{
    if (!args.isEmpty())
        return Ctl::Usage;
    TDBMaint db;
    if (!Ctl::openDatabase(db))
        return Ctl::Failed;
    const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(db);
    if (!written.ok)
        return Ctl::fail(QStringLiteral("expFailed"), written.error);
    Ctl::out(written.path + QLatin1Char('\n'));
    return Ctl::Success;
}

int restore(QStringList args)
{
    if (args.size() != 1)
        return Ctl::Usage;
    TDBMaint db;
    if (!Ctl::openDatabase(db))
        return Ctl::Failed;
    const ImportResult result = ImportPipeline::restoreFile(db, args.at(0));
    switch (result.status) {
    case ImportResult::Imported:
        Ctl::out(Texts::Text(QStringLiteral("restOver")) + QLatin1Char('\n') + result.report.trimmed()
                 + QLatin1Char('\n'));
        return Ctl::Success;
    case ImportResult::ChecksumError:
        return Ctl::fail(QStringLiteral("checksumerror"));
    case ImportResult::NotBackedUp:
        return Ctl::fail(QStringLiteral("restFailed"), MoreTexts::Text("autoBackupFailed") + QLatin1Char('\n') + result.report);
    case ImportResult::Unreadable:
    case ImportResult::Failed:
        break;
    }
    return Ctl::fail(QStringLiteral("restFailed"), result.report);
}

} // namespace Commands
