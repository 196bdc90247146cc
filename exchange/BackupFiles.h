// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TDBMaint;

// Backup files: the full-database document in Savings/, UTF-8 without BOM,
// one CR LF after every line.
namespace BackupFiles {

// The Savings folder of the data folder.
QString savingsFolder();

// The user's backups and the automatic ones taken before an import.
inline constexpr const char *ExportPrefix = "export_";
inline constexpr const char *AutomaticPrefix = "auto_before_import_";
// How many automatic backups are kept.
inline constexpr int AutomaticKept = 10;

// prefix + yyyy_mm_dd_h-n-s + ".exp" (hour, minute and second without leading zeros).
QString fileName(const QDateTime &when, const char *prefix = ExportPrefix);
// True for the name of an automatic backup.
bool isAutomatic(const QString &name);

// The bytes of a backup file holding `document`.
QByteArray fileBytes(const QString &document);

struct WriteResult
{
    bool ok = false;
    QString path;  // full file name when written
    QString error; // why not
};

// Builds the document and writes it. An incomplete document writes nothing.
WriteResult writeBackupFile(TDBMaint &db, const QDateTime &when = QDateTime::currentDateTime(),
                            const QString &folder = savingsFolder(), const char *prefix = ExportPrefix);

// The automatic backup taken before an import replaces the database: the
// current database in the same format as every backup, so the ordinary
// restore brings it back.
WriteResult writeAutomaticBackup(TDBMaint &db, const QString &folder = savingsFolder());
// Removes all but the newest AutomaticKept automatic backups; the user's own
// backups are never touched.
void pruneAutomaticBackups(const QString &folder = savingsFolder());

// Names of the *.exp files in the folder.
QStringList listBackupFiles(const QString &folder = savingsFolder());

struct ReadResult
{
    bool ok = false;    // the file could be read
    QString error;
    QString fileText;   // the whole file as text, for the checksum test
    QString document;   // what gets imported
};
ReadResult readBackupFile(const QString &path);

// The stored checksum equals the one computed from the file's line count.
bool checksumMatches(const QString &fileText);

} // namespace BackupFiles
