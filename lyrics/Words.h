// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class Texts;

namespace Lyrics {

// The labels of what a song shows besides its words: its metadata directives
// and a recalled chorus. English until the caller gives others.
struct Labels
{
    QString artist = QStringLiteral("Performer");
    QString composer = QStringLiteral("Composer");
    QString lyricist = QStringLiteral("Lyrics");
    QString arranger = QStringLiteral("Arranger");
    QString album = QStringLiteral("Album");
    QString year = QStringLiteral("Year");
    QString copyright = QStringLiteral("Copyright");
    QString duration = QStringLiteral("Duration");
    QString key = QStringLiteral("Key");
    QString capo = QStringLiteral("Capo");
    QString tempo = QStringLiteral("Tempo");
    QString time = QStringLiteral("Time");
    QString chorus = QStringLiteral("Chorus");
    // Shown over chords that a band's key cannot move: the song names no key.
    QString asWritten = QStringLiteral("Chords as written: the lyrics give no {key:} to move them from.");
};

// The feature's words in one language: its refusals, notes and labels and the
// songbook header. Everything here takes them from the caller, so that only
// fromCatalogue() reads the text catalogue.
struct Words
{
    QString tooLong;    // %1: the text's bytes, %2: the limit
    QString unreadable; // %1: the file, %2: why
    QString notText;    // %1: the file
    QString readAs;     // %1: the file, %2: the encoding it was read in
    QString measure;    // the songbook header's labels besides key and tempo
    QString singer;
    QString continued;     // %1: the title, on a song's later pages
    QString needsKey;      // the song has chords and no {key:}
    QString notUnderstood; // %1: the chords not read, with their lines
    QString atLine;        // %1: a line number, %2: what stands there
    QString chordsOutside; // %1: a line of chords outside brackets
    Labels labels;

    // In the catalogue's active language.
    static Words fromCatalogue(const Texts &texts);
};

} // namespace Lyrics
