// SPDX-License-Identifier: MIT
#include "lyrics/Chord.h"

#include <QVarLengthArray>

namespace Lyrics {

namespace {

struct Note
{
    int pitch = 0;
    int accidental = 0;
    bool germanOnly = false;
    qsizetype length = 0;
};

int wrap(int pitch)
{
    return ((pitch % 12) + 12) % 12;
}

// The readings of a note name at the start of `s`, longest first: "As" may be
// A-flat, or A followed by the start of "sus".
QVarLengthArray<Note, 3> notesAt(QStringView s, Notation notation)
{
    QVarLengthArray<Note, 3> readings;
    if (s.isEmpty())
        return readings;
    const QChar letter = s.front();
    int base = 0;
    switch (letter.unicode()) {
    case 'C': base = 0; break;
    case 'D': base = 2; break;
    case 'E': base = 4; break;
    case 'F': base = 5; break;
    case 'G': base = 7; break;
    case 'A': base = 9; break;
    case 'B': base = notation == Notation::German ? 10 : 11; break;
    case 'H': base = 11; break;
    default: return readings;
    }
    const bool isH = letter == QLatin1Char('H');
    const bool germanB = letter == QLatin1Char('B') && notation == Notation::German;
    const QStringView rest = s.mid(1);
    // German endings: Cis, Dis, Fis, Gis, Ais; Des, Ges; Es, As.
    if (rest.startsWith(u"is") && !germanB)
        readings.append({wrap(base + 1), +1, true, 3});
    if (rest.startsWith(u"es") && QStringView(u"CDFG").contains(letter))
        readings.append({wrap(base - 1), -1, true, 3});
    if (rest.startsWith(u's') && (letter == QLatin1Char('E') || letter == QLatin1Char('A')))
        readings.append({wrap(base - 1), -1, true, 2});
    if (rest.startsWith(u'#') || rest.startsWith(u'♯'))
        readings.append({wrap(base + 1), +1, isH, 2});
    // A German B is already B-flat: "Bb" written by habit means the same note.
    if (rest.startsWith(u'b') || rest.startsWith(u'♭'))
        readings.append({germanB ? 10 : wrap(base - 1), -1, isH, 2});
    readings.append({base, germanB ? -1 : 0, isH, 1});
    return readings;
}

// The whole of `s` as one note name.
bool wholeNote(QStringView s, Notation notation, Note &note)
{
    for (const Note &n : notesAt(s, notation)) {
        if (n.length == s.size()) {
            note = n;
            return true;
        }
    }
    return false;
}

// Reads one of the given words at `i`.
bool eatAny(QStringView s, qsizetype &i, std::initializer_list<QStringView> words)
{
    for (QStringView w : words) {
        if (s.mid(i).startsWith(w)) {
            i += w.size();
            return true;
        }
    }
    return false;
}

// A chord degree: 2, 4, 5, 6, 7, 9, 11 or 13.
bool eatDegree(QStringView s, qsizetype &i)
{
    return eatAny(s, i, {u"11", u"13", u"2", u"4", u"5", u"6", u"7", u"9"});
}

// What may follow the root: a quality, then extensions, alterations and
// parenthesised groups of them.
bool suffixOk(QStringView s)
{
    qsizetype i = 0;
    eatAny(s, i, {u"maj", u"Maj", u"MAJ", u"min", u"dim", u"aug", u"m", u"-", u"+", u"°", u"ø", u"Δ"});
    int depth = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0)
                return false;
            --depth;
            ++i;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char(' ')) && depth > 0) {
            ++i;
        } else if (eatAny(s, i, {u"6/9"})) {
        } else if (eatAny(s, i, {u"maj", u"Maj", u"Δ"})) {
            eatDegree(s, i);
        } else if (eatAny(s, i, {u"M"})) {
            if (!eatDegree(s, i))
                return false;
        } else if (eatAny(s, i, {u"sus"})) {
            eatAny(s, i, {u"2", u"4"});
        } else if (eatAny(s, i, {u"add", u"no"})) {
            eatAny(s, i, {u"#", u"b", u"♯", u"♭"});
            if (!eatDegree(s, i))
                return false;
        } else if (eatAny(s, i, {u"alt", u"dim", u"aug", u"°", u"ø"})) {
        } else if (eatDegree(s, i)) {
        } else if (eatAny(s, i, {u"#", u"b", u"♯", u"♭", u"-"})) {
            if (!eatDegree(s, i))
                return false;
        } else if (eatAny(s, i, {u"+"})) {
            eatDegree(s, i); // + alone is augmented, +5 an alteration
        } else {
            return false;
        }
    }
    return depth == 0;
}

bool isNoChord(QStringView s)
{
    for (QStringView form : {u"N.C.", u"N.C", u"NC", u"N. C."}) {
        if (s.compare(form, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

Chord parseChord(QStringView text, Notation notation)
{
    Chord chord;
    const QStringView s = text.trimmed();
    if (isNoChord(s)) {
        chord.valid = chord.noChord = true;
        return chord;
    }
    for (const Note &root : notesAt(s, notation)) {
        QStringView rest = s.mid(root.length);
        Note bass;
        bool hasBass = false;
        const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && wholeNote(rest.mid(slash + 1), notation, bass)) {
            hasBass = true;
            rest = rest.left(slash);
        }
        if (!suffixOk(rest))
            continue;
        chord.valid = true;
        chord.root = root.pitch;
        chord.rootAccidental = root.accidental;
        chord.suffix = rest.toString();
        chord.germanOnly = root.germanOnly;
        if (hasBass) {
            chord.bass = bass.pitch;
            chord.bassAccidental = bass.accidental;
            chord.germanOnly = chord.germanOnly || bass.germanOnly;
        }
        return chord;
    }
    return chord;
}

QString noteName(int pitch, Spelling spelling, Notation notation)
{
    static const char *const sharps[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const char *const flats[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const int p = wrap(pitch);
    if (notation == Notation::German && p == 11)
        return QStringLiteral("H");
    if (notation == Notation::German && p == 10 && spelling == Spelling::Flats)
        return QStringLiteral("B");
    return QLatin1String(spelling == Spelling::Sharps ? sharps[p] : flats[p]);
}

QString chordName(const Chord &chord, int shift, Spelling spelling, Notation notation)
{
    if (!chord.valid || chord.noChord)
        return {};
    // Not moved: every note keeps the accidental it was written with.
    const Spelling rootSpelling = shift == 0 ? spellingOf(chord.rootAccidental, spelling) : spelling;
    QString name = noteName(chord.root + shift, rootSpelling, notation);
    // After a bare letter, a suffix starting like an accidental would be read
    // as one ("D" + "b9" reads as Db9): it is set in parentheses.
    if (name.size() == 1 && !chord.suffix.isEmpty() && QStringView(u"b#♭♯").contains(chord.suffix.front()))
        name += QLatin1Char('(') + chord.suffix + QLatin1Char(')');
    else
        name += chord.suffix;
    if (chord.bass >= 0) {
        const Spelling bassSpelling = shift == 0 ? spellingOf(chord.bassAccidental, spelling) : spelling;
        name += QLatin1Char('/') + noteName(chord.bass + shift, bassSpelling, notation);
    }
    return name;
}

} // namespace Lyrics
