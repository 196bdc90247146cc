// SPDX-License-Identifier: MIT
#include "lyrics/Note.h"

#include "lyrics/NoteReading.h"

#include <cstdlib>

namespace Lyrics {

namespace {

constexpr int Minor = 12;
//                              C  D  E  F  G  A  B
constexpr int NaturalPitch[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int NaturalFifths[] = {0, 2, 4, -1, 1, 3, 5};
constexpr const char *Letters = "CDEFGAB";

int wrap(int value, int modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

// The pitch class as a plain name: the natural where there is one, else the
// sharp of the letter below or the flat of the letter above.
Note plainest(int pitch, bool flats)
{
    for (int letter = 0; letter < 7; ++letter) {
        if (NaturalPitch[letter] == pitch)
            return {letter, 0};
    }
    for (int letter = 0; letter < 7; ++letter) {
        if (!flats && NaturalPitch[letter] == wrap(pitch - 1, 12))
            return {letter, +1};
        if (flats && NaturalPitch[letter] == wrap(pitch + 1, 12))
            return {letter, -1};
    }
    return {};
}

// E#, B#, Cb and Fb: spellings of a white key by its neighbour's letter.
bool isWhiteTwin(const Note &note)
{
    return (note.accidental == 1 && (note.letter == 2 || note.letter == 6))
           || (note.accidental == -1 && (note.letter == 0 || note.letter == 3));
}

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
    for (QStringView m : {u"maj", u"major", u"dur", u"-dur", u"ma"}) {
        if (mode.compare(m, Qt::CaseInsensitive) == 0)
            return true;
    }
    minor = true;
    for (QStringView m : {u"m", u"mi", u"min", u"minor", u"moll", u"-moll", u"-"}) {
        if (mode.compare(m, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

int Note::pitch() const
{
    return wrap(NaturalPitch[wrap(letter, 7)] + accidental, 12);
}

Interval intervalBetween(const Note &from, const Note &to)
{
    return {wrap(to.pitch() - from.pitch(), 12), wrap(to.letter - from.letter, 7)};
}

Interval operator+(const Interval &a, const Interval &b)
{
    return {wrap(a.semitones + b.semitones, 12), wrap(a.letters + b.letters, 7)};
}

int Key::id() const
{
    return valid ? tonic.pitch() + (minor ? Minor : 0) : NoKey;
}

int Key::fifths() const
{
    return NaturalFifths[wrap(tonic.letter, 7)] + 7 * tonic.accidental - (minor ? 3 : 0);
}

bool Key::prefersFlats() const
{
    const int f = fifths();
    return f < 0 || (f == 0 && !minor);
}

Key Key::fromId(int id)
{
    if (id < 0 || id >= 2 * Minor)
        return {};
    // The key lists' names: flats for Eb, Ab, Bb (and Ebm, Bbm), sharps for C#, F# (and C#m, F#m, G#m).
    //                                 C  C# D  Eb E  F  F# G  Ab A  Bb B
    static const bool majorFlats[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0};
    static const bool minorFlats[] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    const bool minor = id >= Minor;
    const int pitch = id % Minor;
    return {true, plainest(pitch, minor ? minorFlats[pitch] : majorFlats[pitch]), minor};
}

Key readKey(QStringView written, Notation notation, bool *germanOnly)
{
    const QStringView s = written.trimmed();
    if (s.isEmpty() || !s.front().isLetter())
        return {};
    const bool lowerCase = s.front().isLower();
    // The note: the longest reading after which a mode follows.
    const QString upper = s.front().toUpper() + s.mid(1).toString();
    for (const NoteReading &reading : noteReadings(upper, notation)) {
        bool minor = false;
        if (readMode(QStringView(upper).mid(reading.length), lowerCase, minor)) {
            if (germanOnly)
                *germanOnly = reading.germanOnly;
            return {true, reading.note, minor};
        }
    }
    return {};
}

int keyId(QStringView written, Notation notation)
{
    return readKey(written, notation).id();
}

Interval intervalOf(int semitones, bool flats)
{
    //                           0  1  2  3  4  5  6  7  8  9  10 11
    static const int letters[] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    const int s = wrap(semitones, 12);
    if (s == 1)
        return {s, flats ? 1 : 0};
    if (s == 6)
        return {s, flats ? 4 : 3};
    return {s, letters[s]};
}

Note moved(const Note &note, const Interval &interval, const Key &key)
{
    const int letter = wrap(note.letter + interval.letters, 7);
    const int pitch = wrap(note.pitch() + interval.semitones, 12);
    const Note spelt{letter, wrap(pitch - NaturalPitch[letter] + 6, 12) - 6};
    if (std::abs(spelt.accidental) >= 2)
        return plainest(pitch, key.prefersFlats());
    // E# and B# belong to keys of six and seven sharps, Cb and Fb to those of six and seven flats.
    if (isWhiteTwin(spelt) && !(key.valid && (spelt.accidental > 0 ? key.fifths() >= 6 : key.fifths() <= -6)))
        return plainest(pitch, key.prefersFlats());
    return spelt;
}

QString noteName(const Note &note, Notation notation)
{
    const int letter = wrap(note.letter, 7);
    // German: B-flat is B, the others of the letter are spelt from H.
    if (notation == Notation::German && letter == 6 && note.accidental == -1)
        return QStringLiteral("B");
    QString name(notation == Notation::German && letter == 6 ? QLatin1Char('H') : QLatin1Char(Letters[letter]));
    for (int i = 0; i < std::abs(note.accidental); ++i)
        name += note.accidental > 0 ? QLatin1Char('#') : QLatin1Char('b');
    return name;
}

QString keyName(const Key &key, Notation notation)
{
    if (!key.valid)
        return {};
    if (notation == Notation::English)
        return noteName(key.tonic, notation) + (key.minor ? QStringLiteral("m") : QString());
    // German: Cis, Es, As, Ges, B, H; minor keys in lower case.
    const Note &t = key.tonic;
    QString name;
    if (t.letter == 6 && (t.accidental == 0 || t.accidental == -1)) {
        name = noteName(t, notation);
    } else {
        name = QLatin1Char(Letters[wrap(t.letter, 7)]);
        for (int i = 0; i < std::abs(t.accidental); ++i) {
            if (t.accidental > 0)
                name += QStringLiteral("is");
            else
                name += (i == 0 && (t.letter == 2 || t.letter == 5)) ? QStringLiteral("s") : QStringLiteral("es");
        }
    }
    return key.minor ? name.toLower() : name;
}

} // namespace Lyrics
