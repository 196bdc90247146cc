// SPDX-License-Identifier: MIT
#include "lyrics/Transposer.h"

#include "lyrics/Song.h"

namespace Lyrics {

namespace {

constexpr int Minor = 12;

// How a written key says its mode; false when the rest of the name is not a mode.
bool readMode(QStringView rest, bool lowerCase, bool &minor)
{
    const QStringView mode = rest.trimmed();
    if (mode.isEmpty()) {
        // German writes minor keys in lower case: "fis", "es", "h".
        minor = lowerCase;
        return true;
    }
    minor = false;
    if (mode == QStringView(u"M"))
        return true;
    for (QStringView m : {u"maj", u"major", u"dur", u"-dur"}) {
        if (mode.compare(m, Qt::CaseInsensitive) == 0)
            return true;
    }
    minor = true;
    for (QStringView m : {u"m", u"mi", u"min", u"minor", u"moll", u"-moll"}) {
        if (mode.compare(m, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The key id of `written`, and whether its note is written in a German-only form.
int readKey(QStringView written, Notation notation, bool *germanOnly)
{
    const QStringView s = written.trimmed();
    if (s.isEmpty() || !s.front().isLetter())
        return NoKey;
    const bool lowerCase = s.front().isLower();
    // The note: the longest reading after which a mode follows.
    const QString upper = s.front().toUpper() + s.mid(1).toString();
    for (qsizetype length = qMin<qsizetype>(3, upper.size()); length >= 1; --length) {
        const Chord note = parseChord(QStringView(upper).left(length), notation);
        if (!note.valid || note.noChord || !note.suffix.isEmpty() || note.bass >= 0)
            continue;
        bool minor = false;
        if (readMode(QStringView(upper).mid(length), lowerCase, minor)) {
            if (germanOnly)
                *germanOnly = note.germanOnly;
            return note.root + (minor ? Minor : 0);
        }
    }
    return NoKey;
}

} // namespace

int keyId(QStringView written, Notation notation)
{
    return readKey(written, notation, nullptr);
}

Spelling keySpelling(int key)
{
    // As the key list names them (C#, Eb, F#, Ab, Bb; C#m, Ebm, F#m, G#m, Bbm),
    // so that the chords agree with the key shown beside them. C has neither:
    // flats, for the borrowed chords (Bb, Eb, Ab) of pop and rock.
    //                               C  C# D  Eb E  F  F# G  Ab A  Bb B
    static const bool majorFlats[] = {1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0};
    static const bool minorFlats[] = {1, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0};
    if (key < 0 || key >= 2 * Minor)
        return Spelling::Sharps;
    const bool flats = key < Minor ? majorFlats[key] : minorFlats[key - Minor];
    return flats ? Spelling::Flats : Spelling::Sharps;
}

Notation notationOf(const Song &song)
{
    bool germanKey = false;
    if (readKey(song.key, Notation::German, &germanKey) != NoKey && germanKey)
        return Notation::German;
    for (const Section &section : song.sections) {
        for (const Line &line : section.lines) {
            for (const Segment &segment : line.segments) {
                if (!segment.chord.isEmpty() && parseChord(segment.chord, Notation::German).germanOnly)
                    return Notation::German;
            }
        }
    }
    return Notation::English;
}

Transposer::Transposer(int writtenKey, int targetKey, Notation source, Notation target)
    : m_source(source), m_target(target)
{
    if (writtenKey < 0 || writtenKey >= 2 * Minor || targetKey < 0 || targetKey >= 2 * Minor)
        return;
    m_active = true;
    m_shift = ((targetKey % Minor) - (writtenKey % Minor) + Minor) % Minor;
    // The song keeps its mode: the target's tonic in the written key's mode.
    m_spelling = keySpelling(targetKey % Minor + (writtenKey >= Minor ? Minor : 0));
}

Transposer Transposer::forSong(const Song &song, int targetKey, Notation target)
{
    const Notation source = notationOf(song);
    return Transposer(keyId(song.key, source), targetKey, source, target);
}

QString Transposer::chord(const QString &written) const
{
    if (!m_active)
        return written;
    const Chord chord = parseChord(written, m_source);
    if (!chord.valid || chord.noChord)
        return written;
    return chordName(chord, m_shift, m_spelling, m_target);
}

} // namespace Lyrics
