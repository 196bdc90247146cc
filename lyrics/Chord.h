// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Note.h"

#include <QString>
#include <QStringView>

// The chord grammar: a root note (A-G, or H in German notation, with #, b or
// the German -is/-es endings), a suffix of qualities and extensions and an
// optional bass note after a slash. Read as musicians write them:
//   minor      m, mi, min, -            (Am, Hmi, Ami7, Cmin, C-7)
//   major      maj, ma, M, Δ, ^         (Cmaj7, Cma9, CM7, CΔ7, C^7)
//   diminished dim, °; half-diminished m7b5, ø; augmented aug, +
//   sus, sus2, sus4, add9, no3, alt, numbers (2 4 5 6 7 9 11 13, 6/9, 7/9)
//   and alterations (b9, #11, +5, -5, 5-), in parentheses or not: C7(b9, #11)
//   slash chords (D/F#), a bass note alone for a walk-down (/E), an optional
//   chord in parentheses ((E)), and N.C. (no chord).
namespace Lyrics {

struct Chord
{
    enum Kind { Invalid, Named, NoChord, BassOnly };
    Kind kind = Invalid;
    bool optional = false; // written in parentheses
    Note root;             // Named
    QString suffix;        // between root and bass, as written
    bool hasBass = false;
    Note bass;             // the bass after the slash; BassOnly: the note
    // Written in a form only German notation uses (H, Fis, Es, ...).
    bool germanOnly = false;

    bool valid() const { return kind != Invalid; }
};

// Reads `text` as one chord; `notation` says what a plain B means (B or Bb).
// Anything else (a word, "[Intro]", "x2") gives an invalid Chord.
Chord parseChord(QStringView text, Notation notation);

inline bool isChord(QStringView text)
{
    return parseChord(text, Notation::English).valid();
}

// Bar lines, beat slashes and repeat marks that stand among chords and are no
// chords: | || |: :| / // % . - x x2 2x (x2).
bool isBeatMark(QStringView text);

// The chord written out: root and bass named by noteName, the suffix as it was
// (set in parentheses where it would read as the root's accidental: D(b9)).
// N.C. is written "N.C.".
QString chordName(const Chord &chord, Notation notation);

// The chord moved by `interval`, its notes spelt for `key` (see moved()).
Chord movedChord(const Chord &chord, const Interval &interval, const Key &key);

} // namespace Lyrics
