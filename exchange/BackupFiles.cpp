// SPDX-License-Identifier: MIT
#include "exchange/BackupFiles.h"

#include "app/DataFolder.h"
#include "exchange/DocumentImport.h"
#include "exchange/FullDbDocument.h"
#include "exchange/Tjsonutils.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace BackupFiles {

QString savingsFolder()
{
    return DataFolder::file(QLatin1String(DataFolder::Savings));
}

QString fileName(const QDateTime &when, const char *prefix)
{
    return QLatin1String(prefix) + when.toString(QStringLiteral("yyyy_MM_dd_H-m-s")) + QStringLiteral(".exp");
}

bool isAutomatic(const QString &name)
{
    return name.startsWith(QLatin1String(AutomaticPrefix));
}

QByteArray fileBytes(const QString &document)
{
    // Every line break of the document, whatever its kind, becomes CR LF, and
    // the last line gets one too: the file is written line by line.
    QString text;
    text.reserve(document.size() + document.size() / 8 + 2);
    const qsizetype n = document.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = document.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && document.at(i + 1) == QLatin1Char('\n'))
                ++i;
            text += QLatin1String("\r\n");
        } else if (c == QLatin1Char('\n')) {
            text += QLatin1String("\r\n");
        } else {
            text += c;
        }
    }
    if (!text.isEmpty() && !text.endsWith(QLatin1String("\r\n")))
        text += QLatin1String("\r\n");
    return text.toUtf8();
}

WriteResult writeBackupFile(TDBMaint &db, const QDateTime &when, const QString &folder, const char *prefix)
{
    WriteResult result;
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("cannot create the folder %1").arg(folder);
        return result;
    }
    const FullDbDocumentResult doc = buildFullDbDocument(db);
    if (!doc.complete) {
        result.error = doc.error;
        return result;
    }
    // A name already taken (two backups in one second) gets a suffix: a backup
    // never replaces another.
    const QString name = fileName(when, prefix);
    QString path = QDir(folder).filePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(name.chopped(4) + QStringLiteral("_%1.exp").arg(n));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    file.write(fileBytes(doc.text));
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    result.path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return result;
}

WriteResult writeAutomaticBackup(TDBMaint &db, const QString &folder)
{
    return writeBackupFile(db, QDateTime::currentDateTime(), folder, AutomaticPrefix);
}

void pruneAutomaticBackups(const QString &folder)
{
    // Newest first; the names' times have no leading zeros, so the files' own times decide.
    const QFileInfoList automatic = QDir(folder).entryInfoList(
        {QLatin1String(AutomaticPrefix) + QStringLiteral("*.exp")}, QDir::Files, QDir::Time);
    for (qsizetype i = AutomaticKept; i < automatic.size(); ++i)
        QFile::remove(automatic.at(i).absoluteFilePath());
}

QStringList listBackupFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.exp")}, QDir::Files, QDir::Name);
}

ReadResult readBackupFile(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    const bool bom = TDBMaint::HasUtf8Bom(path);
    result.ok = true;
    if (bom) {
        // A file with a byte-order mark holds the document from its first "{".
        result.fileText = QString::fromUtf8(bytes.mid(3));
        const qsizetype brace = result.fileText.indexOf(QLatin1Char('{'));
        result.document = brace < 0 ? QString() : result.fileText.mid(brace);
    } else {
        result.fileText = QString::fromUtf8(bytes);
        result.document = result.fileText;
    }
    return result;
}

bool checksumMatches(const QString &fileText)
{
    return storedChecksum(fileText) == Tjsonutils::lineChecksum(fileText);
}

} // namespace BackupFiles
