// SPDX-License-Identifier: MIT
#include "lyrics/LyricsText.h"

#include "lyrics/ChordSheet.h"
#include "lyrics/TextEncoding.h"

#include <QFile>
#include <QFileInfo>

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
    // .crd is the name ChordPro gives chords over words: converted like any other text.
    return suffix == QLatin1String("cho") || suffix == QLatin1String("chordpro") || suffix == QLatin1String("chopro")
           || suffix == QLatin1String("pro");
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
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) { // a file that grew, or a device without a size
        result.error = tooLong(bytes.size(), words);
        return result;
    }
    const DecodedText decoded = decodeText(bytes);
    if (!decoded.ok) {
        result.error = words.notText.arg(path);
        return result;
    }
    if (!decoded.encoding.isEmpty())
        result.notice = words.readAs.arg(path, decoded.encoding);
    QString text = decoded.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (isChordProFile(path)) {
        for (qsizetype i = 1, n = text.count(QLatin1Char('\n')) + 1; i <= n; ++i)
            result.sourceLines << int(i);
    } else {
        text = chordSheetToChordPro(text, &result.converted, &result.sourceLines);
    }
    result.error = lyricsRefusal(text, words);
    if (result.ok())
        result.text = text;
    return result;
}

} // namespace Lyrics
