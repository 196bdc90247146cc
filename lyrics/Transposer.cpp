// SPDX-License-Identifier: MIT
#include "lyrics/Transposer.h"

#include "lyrics/ChordSheet.h"
#include "lyrics/Song.h"

#include <cstdlib>

namespace Lyrics {

namespace {

constexpr int Minor = 12;

// A key that only says which accidental to take: F for flats, G for sharps.
Key neutral(bool flats)
{
    return {true, flats ? Note{3, 0} : Note{4, 0}, false};
}

// `key` moved by `semitones`, its tonic spelt with the fewest accidentals in
// the signature (G up a semitone is Ab, not G#); between F# and Gb, the
// sharps where `key` has them.
Key movedKey(const Key &key, int semitones)
{
    if (semitones % 12 == 0)
        return key;
    const int pitch = ((key.tonic.pitch() + semitones) % 12 + 12) % 12;
    Key best;
    for (int letters = 0; letters < 7; ++letters) {
        const Note natural{(key.tonic.letter + letters) % 7, 0};
        const int accidental = ((pitch - natural.pitch()) % 12 + 18) % 12 - 6;
        if (std::abs(accidental) > 1)
            continue;
        const Key candidate{true, Note{natural.letter, accidental}, key.minor};
        const int fewer = std::abs(candidate.fifths()), most = std::abs(best.fifths());
        if (!best.valid || fewer < most || (fewer == most && (candidate.fifths() > 0) == (key.fifths() > 0)))
            best = candidate;
    }
    return best;
}

// Only a chord with H, -is, -es or Es/As in it can be written the German way: the others need no reading.
bool mayBeGerman(const QString &chord)
{
    return chord.contains(u'H') || chord.contains(u"is") || chord.contains(u"es") || chord.contains(u"Es")
           || chord.contains(u"As");
}

} // namespace

Notation notationOf(const Song &song)
{
    bool germanKey = false;
    if (readKey(song.key, Notation::German, &germanKey).valid && germanKey)
        return Notation::German;
    for (const Section &section : song.sections) {
        for (const Line &line : section.lines) {
            for (const Segment &segment : line.segments) {
                if (mayBeGerman(segment.chord) && parseChord(segment.chord, Notation::German).germanOnly)
                    return Notation::German;
            }
        }
    }
    return Notation::English;
}

Transposer Transposer::forSong(const Song &song, int targetKey, Notation target)
{
    Transposer t;
    t.m_moves = true;
    t.m_source = notationOf(song);
    t.m_target = target;
    t.m_written = readKey(song.key, t.m_source);
    t.m_base = song.transpose;
    t.m_asked = targetKey >= 0 && targetKey < 2 * Minor;
    if (!t.m_written.valid) {
        // Moved by {transpose:} alone, from as written.
        t.m_base = 0;
        return t;
    }
    if (t.m_asked) {
        // The song keeps its mode: the target's tonic in the written key's mode.
        const Key shown = Key::fromId(targetKey % Minor + (t.m_written.minor ? Minor : 0));
        t.m_key = shown.tonic.pitch() == t.m_written.tonic.pitch() ? t.m_written : shown;
    } else {
        t.m_key = movedKey(t.m_written, song.transpose);
    }
    t.m_interval = intervalBetween(t.m_written.tonic, t.m_key.tonic);
    return t;
}

Transposer Transposer::bySemitones(const Song &song, int targetKey, int semitones, int spelledFor, Notation target)
{
    Transposer t = forSong(song, targetKey, target);
    const Key wanted = Key::fromId(spelledFor);
    if (semitones % 12 == 0)
        return t;
    if (!t.m_key.valid) {
        // No key to start from: the chords move from as written, spelt for the key asked for.
        t.m_interval = intervalOf(semitones, wanted.valid ? wanted.prefersFlats() : semitones < 0);
        t.m_spelling = wanted.valid ? wanted : neutral(semitones < 0);
        return t;
    }
    Key shown = movedKey(t.m_key, semitones);
    if (wanted.valid && wanted.tonic.pitch() == shown.tonic.pitch())
        shown.tonic = wanted.tonic;
    t.m_interval = t.m_interval + intervalBetween(t.m_key.tonic, shown.tonic);
    t.m_key = shown;
    return t;
}

Interval Transposer::intervalFor(int transpose, Key &spelling) const
{
    const int extra = transpose - m_base;
    spelling = m_key.valid ? m_key : m_spelling.valid ? m_spelling : neutral(extra < 0);
    if (extra == 0)
        return m_interval;
    // A change of transposition within the song: a key change, spelt as a key.
    if (m_key.valid) {
        const Key modulated = movedKey(m_key, extra);
        const Interval step = intervalBetween(m_key.tonic, modulated.tonic);
        spelling = modulated;
        return m_interval + step;
    }
    return m_interval + intervalOf(extra, spelling.prefersFlats());
}

QString Transposer::chord(const QString &written, int transpose) const
{
    // An annotation is shown without its mark, moved or not.
    if (written.startsWith(u'*'))
        return written.mid(1);
    if (!m_moves)
        return written;
    const Chord chord = parseChord(written, m_source);
    if (!chord.valid() || chord.kind == Chord::NoChord)
        return written;
    Key spelling;
    const Interval interval = intervalFor(transpose, spelling);
    // Unless they are placed in the band's key, unmoved chords are left exactly as written, notation and all.
    if (interval.isNone())
        return m_source == m_target || !m_asked || !m_key.valid ? written : chordName(chord, m_target);
    return chordName(movedChord(chord, interval, spelling), m_target);
}

QString Transposer::gridLine(const QString &line, int transpose) const
{
    if (!m_moves)
        return line;
    QString out;
    for (const LineWord &word : wordsOf(line)) {
        const qsizetype column = out.isEmpty() ? word.column : qMax(word.column, out.size() + 1);
        out += QString(column - out.size(), u' ') + chord(word.text.toString(), transpose);
    }
    return out;
}

bool Transposer::understands(const QString &written) const
{
    return written.startsWith(u'*') || isBeatMark(written) || parseChord(written, m_source).valid();
}

QString Transposer::keyName() const
{
    return m_key.valid ? Lyrics::keyName(m_key, m_target) : QString();
}

QString Transposer::key(const QString &written, int transpose) const
{
    const Key key = readKey(written, m_source);
    if (!m_moves || !key.valid)
        return written;
    Key spelling;
    const Interval interval = intervalFor(transpose, spelling);
    if (interval.isNone() && m_source == m_target)
        return written;
    return Lyrics::keyName(Key{true, moved(key.tonic, interval, spelling), key.minor}, m_target);
}

} // namespace Lyrics
