// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "lyrics/Note.h"

#include <QString>

namespace Lyrics {

struct Song;

// The notation the song is written in: German when its key or one of its
// chords uses a form only German notation has (H, Fis, Es, ...), else English.
Notation notationOf(const Song &song);

// Names a song's chords in the key the band plays it in.
//
// A chord moves by the interval between the song's written key (its {key:})
// and the key it is to be shown in: its letter moves by the interval's letters
// (F to C is a fifth: G7/B becomes D7/F#, never D7/Gb) and takes the
// accidental that gives the right note; a double accidental, or E#, B#, Cb, Fb
// outside keys of six or seven accidentals, is written as its plainer twin
// with the accidental the key prefers. The key keeps the song's mode: a minor
// song "in D" is shown in D minor. Where the written key and the target are
// the same note, chords keep their own spelling and only the notation changes.
//
// Without a written key the chords cannot be placed in any key: they are shown
// as written (the song says which key it needs to move), and keyName() is empty.
//
// A {transpose: N} moves the chords after it: where no target key is given the
// song is shown N semitones up; with a target key, which stands for the key the
// song's writer chose, only a change of transposition within the song (a last
// chorus a step up) still moves the chords after it.
//
// Annotations ("*Coda") are shown without their "*"; they, beat marks and
// whatever the grammar does not read as a chord stay as written.
class Transposer
{
public:
    // Shows chords as written.
    Transposer() = default;

    // For `song`'s own {key:}, {transpose:} and notation, in key id `targetKey`
    // (NoKey: the song's own key) and `target` notation.
    static Transposer forSong(const Song &song, int targetKey, Notation target);

    // For `song` moved `semitones` up from where forSong(song, targetKey) puts
    // it, spelt for the key that gives (or for key id `spelledFor` where the
    // song names no key, in which case the chords move from as written). What
    // an instrument in Bb (2 semitones up) or a capo (down by its fret) needs.
    static Transposer bySemitones(const Song &song, int targetKey, int semitones, int spelledFor, Notation target);

    // `written` named as the band shows it; `transpose` is the {transpose:} in
    // effect on its line.
    QString chord(const QString &written, int transpose = 0) const;
    // A line of a chord grid, its chords moved, each in its column or as near
    // as the longer names before it allow.
    QString gridLine(const QString &line, int transpose = 0) const;
    // Whether `written` is read: a chord, an annotation or a beat mark.
    bool understands(const QString &written) const;

    // The key the chords are shown in, in the target notation ("F#m", "fis");
    // empty when the song names no key it is written in.
    QString keyName() const;
    // True when a key was asked for and the song names none to move from: its
    // chords are shown as written, in no key anyone can name.
    bool asWritten() const { return m_asked && !m_key.valid; }
    // A later {key:} of the song (a change of key within it), moved as the
    // chords around it are.
    QString key(const QString &written, int transpose = 0) const;

private:
    // The interval a chord on a line with `transpose` moves by, and the key it is spelt for.
    Interval intervalFor(int transpose, Key &spelling) const;

    Key m_written;   // the song's written key; not valid when it names none
    Key m_key;       // the key the chords are shown in; not valid when unknown
    Key m_spelling;  // where no key is known: the key the chords are spelt for
    Interval m_interval; // written key to shown key
    int m_base = 0;  // the {transpose:} that m_interval already holds
    bool m_moves = false; // false: as written, whatever the {transpose:}
    bool m_asked = false; // a target key was given
    Notation m_source = Notation::English;
    Notation m_target = Notation::English;
};

} // namespace Lyrics
