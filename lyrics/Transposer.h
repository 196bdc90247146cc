// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"

#include <QString>

namespace Lyrics {

struct Song;

// Keys are numbered as in the key tables: 0-11 major C..B, 12-23 minor Cm..Bm.
inline constexpr int NoKey = -1;

// The key id of a written key name, in either notation: "F#m", "Bb", "A minor",
// "Fis", "fis" (lower case is minor), "H", "Es", "es"; NoKey when it names no
// key. A plain B is B in English and B-flat in German notation.
int keyId(QStringView written, Notation notation);

// The accidentals chords take in a key: flats in F, Bb, Eb, Ab, Db and in the
// minor keys whose relative major takes flats (Cm, Dm, Ebm, Fm, Gm, Bbm);
// sharps in G, D, A, E, B, F# and C#m, Em, F#m, G#m, Bm. C major takes flats
// (its commonest foreign chords are Bb, Eb and Ab); A minor takes sharps (its
// leading-tone chords are G#dim and E, its Dorian ones F#m7b5).
Spelling keySpelling(int key);

// The notation the song is written in: German when its key or one of its
// chords uses a form only German notation has (H, Fis, Es, ...), else English.
Notation notationOf(const Song &song);

// Names a song's chords in the key the band plays it in.
//
// With both a written key (the song's {key:}) and a target key, every chord
// moves by the distance between the two keys' tonics and is spelt with the
// accidentals of the target tonic in the written key's mode (a minor song
// played "in D" reads Bb, not A#), in the target notation. When the distance
// is nothing, chords keep their own accidentals and only the notation changes.
// Without a written key or without a target, chords are shown as written.
// Whatever the grammar does not read as a chord ("[Intro]", "N.C.") stays as
// written.
class Transposer
{
public:
    // Shows chords as written.
    Transposer() = default;
    // `writtenKey` and `targetKey` are key ids or NoKey; `source` is how the
    // chords are written, `target` how they are to be named.
    Transposer(int writtenKey, int targetKey, Notation source, Notation target);

    // For `song`'s own {key:} and notation.
    static Transposer forSong(const Song &song, int targetKey, Notation target);

    QString chord(const QString &written) const;

private:
    bool m_active = false;
    int m_shift = 0;
    Spelling m_spelling = Spelling::Sharps;
    Notation m_source = Notation::English;
    Notation m_target = Notation::English;
};

} // namespace Lyrics
