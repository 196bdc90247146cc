// SPDX-License-Identifier: MIT
#include "exchange/BackupFiles.h"

#include "exchange/DocumentImport.h"
#include "exchange/FullDbDocument.h"
#include "exchange/Tjsonutils.h"
#include "store/TDBMaint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupFiles {

QString fileName(const QDateTime &when, const char *prefix)
{
    return QLatin1String(prefix) + when.toString(QStringLiteral("yyyy_MM_dd_H-m-s")) + QStringLiteral(".exp");
}

bool isAutomatic(const QString &name)
{
    return name.startsWith(QLatin1String(AutomaticPrefix));
}

QByteArray fileBytes(QByteArrayView doc)
{
    // Outside strings the document's own line ends (LF, or whatever older
    // writers used) become CR LF; inside strings every byte stays.
    QByteArray out;
    out.reserve(doc.size() + doc.size() / 16 + 2);
    const char *p = doc.data();
    const char *end = p + doc.size();
    bool inString = false;
    while (p < end) {
        const char *run = p;
        if (inString) {
            while (p < end && *p != '"' && *p != '\\')
                ++p;
            if (p < end && *p == '\\')
                p = std::min(p + 2, end);
            else if (p < end)
                ++p, inString = false;
            out.append(run, p - run);
            continue;
        }
        while (p < end && *p != '"' && *p != '\n' && *p != '\r')
            ++p;
        out.append(run, p - run);
        if (p == end)
            break;
        if (*p == '"') {
            out.append('"');
            inString = true;
            ++p;
            continue;
        }
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        ++p;
        out.append("\r\n", 2);
    }
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out.append("\r\n", 2);
    return out;
}

QByteArray fileBytes(const QString &document)
{
    return fileBytes(QByteArrayView(document.toUtf8()));
}

namespace {

QString numberedName(const QString &name, int n)
{
    if (n <= 1)
        return name;
    return name.left(name.size() - 4) + QStringLiteral("_%1").arg(n) + name.right(4);
}

} // namespace

WriteResult writeBackupFile(TDBMaint &db, const QString &folder, const QDateTime &when, const char *prefix)
{
    WriteResult result;
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("cannot create the folder %1").arg(folder);
        return result;
    }
    // Written whole under a name no listing shows, then given its name in one
    // step that never replaces a file already there. The document goes into
    // it as it is built, with CR LF line ends straight away: the same bytes as
    // fileBytes() of the document, without holding it.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".export_XXXXXX.part")));
    if (!file.open()) {
        result.error = file.errorString();
        return result;
    }
    const FullDbDocumentWrite doc = writeFullDbDocument(db, file, true);
    if (!doc.ok()) {
        result.error = doc.error;
        return result;
    }
    // A temporary file is private; a backup gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (file.write("\r\n", 2) != 2 || !file.flush() || ::fchmod(file.handle(), 0666 & ~mask) != 0
        || ::fsync(file.handle()) != 0) {
        result.error = file.errorString();
        return result;
    }
    file.close();
    const QString name = fileName(when, prefix);
    for (int n = 1; n < 10000; ++n) {
        const QString path = QDir(folder).filePath(numberedName(name, n));
        if (QFile::rename(file.fileName(), path)) {
            file.setAutoRemove(false);
            result.outcome = Result::Done;
            result.path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            return result;
        }
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            result.error = QStringLiteral("cannot write %1").arg(path);
            return result;
        }
    }
    result.error = QStringLiteral("no free name for %1").arg(name);
    return result;
}

WriteResult writeAutomaticBackup(TDBMaint &db, const QString &folder)
{
    return writeBackupFile(db, folder, QDateTime::currentDateTime(), AutomaticPrefix);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    ReadResult result = readBackupFile(file);
    if (!result.ok())
        result.error = path + QStringLiteral(": ") + result.error;
    return result;
}

ReadResult readBackupFile(QIODevice &file)
{
    // One pass in pieces: the line count, where the document starts and where
    // its last checksum member is. A file with a byte-order mark holds the
    // document from its first "{"; the line count starts after the mark.
    ReadResult result;
    static const QByteArray member = ",\"checksum\"";
    constexpr qsizetype Piece = 1 << 20;
    QByteArray buffer(Piece + member.size(), Qt::Uninitialized);
    qsizetype carried = 0; // the end of the previous piece, where a member may begin
    qint64 pos = 0;        // file offset of buffer[carried]
    LineCounter lines;
    bool first = true, bom = false;
    qint64 textStart = 0;
    qint64 brace = -1;
    if (!file.seek(0)) {
        result.error = file.errorString();
        return result;
    }
    for (;;) {
        const qint64 n = file.read(buffer.data() + carried, Piece);
        if (n < 0) {
            result.error = file.errorString();
            return result;
        }
        if (n == 0)
            break;
        const char *piece = buffer.constData() + carried;
        qsizetype from = 0;
        if (first) {
            first = false;
            bom = n >= 3 && std::memcmp(piece, "\xEF\xBB\xBF", 3) == 0;
            if (bom)
                from = textStart = 3;
        }
        lines.add(QByteArrayView(piece + from, qsizetype(n) - from));
        if (bom && brace < 0) {
            if (const void *b = std::memchr(piece + from, '{', size_t(n - from)))
                brace = pos + (static_cast<const char *>(b) - piece);
        }
        const QByteArrayView window(buffer.constData(), carried + qsizetype(n));
        const qsizetype at = window.lastIndexOf(QByteArrayView(member));
        if (at >= 0)
            result.checksumAt = pos - carried + at;
        // Keep the last bytes: a member may straddle two pieces.
        const qsizetype keep = std::min<qsizetype>(member.size() - 1, window.size());
        std::memmove(buffer.data(), window.data() + window.size() - keep, size_t(keep));
        pos += n;
        carried = keep;
    }
    if (result.checksumAt >= 0 && result.checksumAt < textStart)
        result.checksumAt = -1;

    // The stored checksum: between the first double quote after the member's colon and the next one.
    QString stored;
    if (result.checksumAt >= 0 && file.seek(result.checksumAt)) {
        QByteArray tail;
        qsizetype open = -1, close = -1;
        while (close < 0) {
            const QByteArray more = file.read(64 * 1024);
            if (more.isEmpty())
                break;
            tail += more;
            const qsizetype colon = tail.indexOf(':');
            open = colon < 0 ? -1 : tail.indexOf('"', colon);
            close = open < 0 ? -1 : tail.indexOf('"', open + 1);
        }
        if (close >= 0)
            stored = QString::fromUtf8(tail.mid(open + 1, close - open - 1));
    }
    result.outcome = Result::Done;
    result.documentStart = bom ? (brace < 0 ? pos : brace) : 0;
    result.checksumMatches = stored == Tjsonutils::lineChecksum(lines.lines());
    return result;
}

bool checksumMatches(const QString &fileText)
{
    return storedChecksum(fileText) == Tjsonutils::lineChecksum(fileText);
}

} // namespace BackupFiles
