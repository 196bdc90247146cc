// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// Notes as musicians spell them (a letter and its accidentals), the intervals
// between them, and keys with their signatures: what moving a chord to another
// key and spelling it right needs.
namespace Lyrics {

// How note names are written. The numbers match the band's key notation setting.
// English: C C# Db ... Bb B. German: as English, but H for B and B for Bb.
enum class Notation { English = 0, German = 1 };

// Keys are numbered as in the key tables: 0-11 major C..B, 12-23 minor Cm..Bm.
inline constexpr int NoKey = -1;

struct Note
{
    int letter = 0;     // 0 C, 1 D, 2 E, 3 F, 4 G, 5 A, 6 B
    int accidental = 0; // sharps above zero, flats below

    int pitch() const; // pitch class 0 (C) .. 11 (B)
    bool operator==(const Note &) const = default;
};

// An upward move within the octave: how many semitones, and how many letters
// the name moves (a major third is 4 semitones over 2 letters, C to E).
struct Interval
{
    int semitones = 0;
    int letters = 0;
    bool isNone() const { return semitones == 0 && letters == 0; }
};

Interval intervalBetween(const Note &from, const Note &to);
Interval operator+(const Interval &a, const Interval &b);

struct Key
{
    bool valid = false;
    Note tonic;
    bool minor = false;

    int id() const; // key id, NoKey when not valid
    // Sharps (above zero) or flats (below) of its signature: E major 4, Eb minor -6.
    int fifths() const;
    // Where a note could take either accidental. C major takes flats (its
    // commonest borrowed chords are Bb, Eb and Ab), A minor sharps (G#dim, E).
    bool prefersFlats() const;

    // The key of key id `id` as the key list names it (C#, Eb, F#, Ab, Bb;
    // C#m, Ebm, F#m, G#m, Bbm); not valid for an id out of range.
    static Key fromId(int id);
};

// A written key: "F#m", "Bb", "A minor", "Fis", "fis" (lower case is minor),
// "H", "Es", "es", "Hmi"; not valid when it names no key. A plain B is B in
// English and B-flat in German notation. `germanOnly` tells whether the note
// is written in a form only German notation has.
Key readKey(QStringView written, Notation notation, bool *germanOnly = nullptr);

// The key id of a written key; NoKey when it names none.
int keyId(QStringView written, Notation notation);

// The usual spelling of an upward move by `semitones` where no keys name its
// letters: a minor second moves one letter (C to Db) in a key that takes flats
// and none (C to C#) in one that takes sharps; a tritone moves three letters
// (C to F#) or four (C to Gb) the same way.
Interval intervalOf(int semitones, bool flats);

// `note` moved by `interval`: its letter moves by the interval's letters and
// takes the accidental that gives the right pitch. A double accidental, and
// E#, B#, Cb or Fb outside keys of six or seven accidentals, is then written
// as its plainer twin, with the accidental `key` prefers.
Note moved(const Note &note, const Interval &interval, const Key &key);

// C, C#, Db ...; German writes H for B and B for Bb.
QString noteName(const Note &note, Notation notation);

// The key's name: "F#m", "Bb" in English; "fis", "B", "Es" in German, as the
// key lists write them.
QString keyName(const Key &key, Notation notation);

} // namespace Lyrics
