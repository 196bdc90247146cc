// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// The chord grammar: a root note (A-G, or H in German notation, with #, b or
// the German -is/-es endings), a suffix of qualities and extensions (m, maj7,
// sus4, m7b5, 7(b9), add9, 6/9, ...) and an optional bass note after a slash.
// N.C. (no chord) is a chord that names no note.
namespace Lyrics {

// How note names are written. The numbers match the band's key notation setting.
// English: C C# Db ... Bb B. German: as English, but H for B and B for Bb.
enum class Notation { English = 0, German = 1 };

// Which accidental a respelt note takes.
enum class Spelling { Sharps, Flats };

struct Chord
{
    bool valid = false;
    bool noChord = false; // N.C.
    int root = -1;        // pitch class 0 (C) .. 11 (B)
    int rootAccidental = 0; // -1 flat, 0 natural, +1 sharp, as written
    QString suffix;       // between root and bass, as written
    int bass = -1;        // pitch class, -1 when none
    int bassAccidental = 0;
    // Written in a form only German notation uses (H, Fis, Es, ...).
    bool germanOnly = false;
};

// Reads `text` as one chord; `notation` says what a plain B means (B or Bb).
// Anything else (a word, "[Intro]", "x2") gives an invalid Chord.
Chord parseChord(QStringView text, Notation notation);

inline bool isChord(QStringView text)
{
    return parseChord(text, Notation::English).valid;
}

// Name of pitch class `pitch` in `notation`: natural notes plain, the others
// with # (Sharps) or b (Flats); German writes H for B and B for Bb.
QString noteName(int pitch, Spelling spelling, Notation notation);

// The chord moved up by `shift` semitones and written out again: root and bass
// named by noteName, the suffix as it was (set in parentheses where it would
// otherwise read as the root's accidental). With no shift, the notes keep the
// accidentals they were written with.
QString chordName(const Chord &chord, int shift, Spelling spelling, Notation notation);

// The spelling a note keeps when it is not moved: a flat stays a flat.
inline Spelling spellingOf(int accidental, Spelling fallback)
{
    return accidental < 0 ? Spelling::Flats : accidental > 0 ? Spelling::Sharps : fallback;
}

} // namespace Lyrics
