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

QString fileName(const QDateTime &when)
{
    return QStringLiteral("export_") + when.toString(QStringLiteral("yyyy_MM_dd_H-m-s")) + QStringLiteral(".exp");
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

WriteResult writeBackupFile(TDBMaint &db, const QDateTime &when, const QString &folder)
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
    const QString path = QDir(folder).filePath(fileName(when));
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
