// SPDX-License-Identifier: MIT
// quorvelctl: scripted backups and restores with the same core code as the GUI.
#include "app/DataFolder.h"
#include "app/Version.h"
#include "app/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

enum Exit { Success = 0, Failed = 1, Usage = 2 };

const char *usageText =
    "Usage:\n"
    "  quorvelctl [--home DIR] document       write the full-database document to standard output\n"
    "  quorvelctl [--home DIR] backup         write a backup file into Savings/ and print its full path\n"
    "  quorvelctl [--home DIR] restore FILE   check the file's checksum, import it, print the report\n"
    "  quorvelctl --help | --version\n";

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void fail(const QString &key, const QString &detail = QString())
{
    QString text = Texts::Text(key);
    if (!detail.trimmed().isEmpty())
        text += QLatin1Char('\n') + detail.trimmed();
    write(stderr, text + QLatin1Char('\n'));
}

int usage()
{
    std::fputs(usageText, stderr);
    return Usage;
}

bool openDatabase(TDBMaint &db)
{
    if (Database::openOrCreate(db, DataFolder::file(QString::fromLatin1(Database::FileName))))
        return true;
    write(stderr, db.LastError + QLatin1Char('\n'));
    return false;
}

int document(TDBMaint &db)
{
    const FullDbDocumentResult doc = buildFullDbDocument(db);
    if (!doc.complete) {
        fail(QStringLiteral("expFailed"), doc.error);
        return Failed;
    }
    write(stdout, doc.text);
    return Success;
}

int backup(TDBMaint &db)
{
    const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(db);
    if (!written.ok) {
        fail(QStringLiteral("expFailed"), written.error);
        return Failed;
    }
    write(stdout, written.path + QLatin1Char('\n'));
    return Success;
}

int restore(TDBMaint &db, const QString &file)
{
    const BackupFiles::RestoreResult result = BackupFiles::restoreBackupFile(db, file);
    switch (result.status) {
    case BackupFiles::RestoreResult::Restored:
        write(stdout, Texts::Text(QStringLiteral("restOver")) + QLatin1Char('\n') + result.report.trimmed()
                          + QLatin1Char('\n'));
        return Success;
    case BackupFiles::RestoreResult::ChecksumError:
        fail(QStringLiteral("checksumerror"));
        return Failed;
    case BackupFiles::RestoreResult::Unreadable:
    case BackupFiles::RestoreResult::ImportFailed:
        break;
    }
    fail(QStringLiteral("restFailed"), result.report);
    return Failed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    Texts::SetLanguage(Texts::SystemLanguageAbbrev() == QLatin1String("HUN") ? Texts::Hungarian : Texts::English);

    QStringList args = app.arguments().mid(1);
    const qsizetype homeAt = args.indexOf(QStringLiteral("--home"));
    if ((homeAt >= 0 && homeAt + 1 >= args.size()) || args.contains(QStringLiteral("--home=")))
        return usage();
    DataFolder::takeHomeArgument(args);

    if (args == QStringList{QStringLiteral("--help")}) {
        std::fputs(usageText, stdout);
        return Success;
    }
    if (args == QStringList{QStringLiteral("--version")}) {
        std::fputs("quorvelctl " QUORVEL_VERSION "\n", stdout);
        return Success;
    }
    const QString command = args.value(0);
    const bool known = (args.size() == 1 && (command == QLatin1String("document") || command == QLatin1String("backup")))
                       || (args.size() == 2 && command == QLatin1String("restore"));
    if (!known)
        return usage();

    DataFolder::init(app.arguments());
    TDBMaint db;
    if (!openDatabase(db))
        return Failed;
    if (command == QLatin1String("document"))
        return document(db);
    if (command == QLatin1String("backup"))
        return backup(db);
    return restore(db, args.at(1));
}
