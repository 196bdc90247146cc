// SPDX-License-Identifier: MIT
#include "lyrics/LyricsText.h"

#include "lyrics/ChordSheet.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace Lyrics {

namespace {

// Larger files are not read at all: a conversion never shrinks a text this much.
constexpr qint64 MaxFileBytes = 16 * MaxLyricsBytes;

QString tooLong(qint64 bytes, const Words &words)
{
    return words.tooLong.arg(bytes).arg(MaxLyricsBytes);
}

bool isChordProFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("cho") || suffix == QLatin1String("chordpro") || suffix == QLatin1String("chopro")
           || suffix == QLatin1String("crd");
}

} // namespace

qsizetype lyricsBytes(const QString &text)
{
    return text.toUtf8().size();
}

QString lyricsRefusal(const QString &text, const Words &words)
{
    const qsizetype bytes = lyricsBytes(text);
    return bytes > MaxLyricsBytes ? tooLong(bytes, words) : QString();
}

LyricsFile readLyricsFile(const QString &path, const Words &words)
{
    LyricsFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = words.unreadable.arg(path, file.errorString());
        return result;
    }
    if (file.size() > MaxFileBytes) {
        result.error = tooLong(file.size(), words);
        return result;
    }
    QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) { // a file that grew, or a device without a size
        result.error = tooLong(bytes.size(), words);
        return result;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        result.error = words.notUtf8.arg(path);
        return result;
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!isChordProFile(path))
        text = chordSheetToChordPro(text, &result.converted);
    result.error = lyricsRefusal(text, words);
    if (result.ok())
        result.text = text;
    return result;
}

} // namespace Lyrics
