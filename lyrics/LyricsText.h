// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Words.h"
#include "store/FieldLimits.h"

#include <QList>
#include <QString>

// The stored lyrics text (songs.lyrics, ChordPro): its size limit, and reading
// it from a file.
namespace Lyrics {

// At most 64 KiB of UTF-8.
inline constexpr qsizetype MaxLyricsBytes = FieldLimits::LyricsBytes;

qsizetype lyricsBytes(const QString &text);

// Empty when `text` may be stored; else the refusal (words.tooLong) naming its size.
QString lyricsRefusal(const QString &text, const Words &words);

struct LyricsFile
{
    QString text;   // ChordPro, lines separated by "\n"
    QString error;  // empty on success
    QString notice; // what the reader had to guess (an encoding), for the user to check
    bool converted = false; // chords over words were turned into ChordPro
    QList<int> sourceLines; // for each line of text, its line number in the file
    bool ok() const { return error.isEmpty(); }
};

// Reads a lyrics file: UTF-8 (a byte order mark is dropped), UTF-16 with a byte
// order mark, or, failing UTF-8, a Windows or ISO 8-bit encoding as
// decodeText() finds it, which the notice names. ChordPro files (.cho,
// .chordpro, .chopro, .pro) are taken as they are; any other file (.crd, .txt,
// ...) is converted when it holds chords over words. Refused, with the message
// from `words`: a file that cannot be read, is no text, or whose text (after
// the conversion) is over the size limit.
LyricsFile readLyricsFile(const QString &path, const Words &words);

} // namespace Lyrics
