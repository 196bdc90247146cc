// SPDX-License-Identifier: MIT
#include "lyrics/Chord.h"

#include "lyrics/NoteReading.h"

#include <QRegularExpression>

namespace Lyrics {

namespace {

// The whole of `s` as one note name.
bool wholeNote(QStringView s, Notation notation, NoteReading &note)
{
    // A note reading may cover only the start of s; a reading counts here only when it spans all
    // of s.
    for (const NoteReading &n : noteReadings(s, notation)) {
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
        // The first match wins, so each list puts longer words before their prefixes.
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
    // 1 and 3 are not degrees on their own; "3" is accepted only after add, no or omit.
    return eatAny(s, i, {u"11", u"13", u"2", u"4", u"5", u"6", u"7", u"9"});
}

// 5- and 5+: an alteration written after its degree, at the end of a group.
void eatPostfix(QStringView s, qsizetype &i)
{
    // A trailing - or + is taken only when it ends the text or comes right before / or ). "7/5-"
    // takes it; in "5-7" the '-' is left to be read as an alteration of 7.
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')
        && (i + 1 == s.size() || s.at(i + 1) == u'/' || s.at(i + 1) == u')'))
        ++i;
}

const std::initializer_list<QStringView> Accidentals = {u"#", u"b", u"♯", u"♭"};

// What may follow the quality: extensions, alterations and parenthesised
// groups of them.
bool extensionsOk(QStringView s)
{
    // depth counts open parentheses. A ')' with none open fails at once, and parentheses still
    // open at the end fail the final check.
    qsizetype i = 0;
    int depth = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            if (depth == 0)
                return false;
            --depth;
            ++i;
        } else if ((c == u',' || c == u' ') && depth > 0) {
            ++i;
        } else if (eatAny(s, i, {u"maj", u"Maj", u"MAJ", u"ma", u"Δ", u"^"})) {
            eatDegree(s, i);
        } else if (eatAny(s, i, {u"M"})) {
            if (!eatDegree(s, i))
                return false;
        } else if (eatAny(s, i, {u"sus"})) {
            // sus may stand alone or take 2, 4 or 9.
            eatAny(s, i, {u"2", u"4", u"9"});
        } else if (eatAny(s, i, {u"add", u"no", u"omit"})) {
            eatAny(s, i, Accidentals);
            if (!eatDegree(s, i) && !eatAny(s, i, {u"3"}))
                return false;
        } else if (eatAny(s, i, {u"alt", u"dim", u"aug", u"°", u"ø"})) {
        } else if (eatAny(s, i, {u"/"})) {
            // 6/9, 7/9, and the Czech 7/5- of a half-diminished chord.
            eatAny(s, i, Accidentals) || eatAny(s, i, {u"+", u"-"});
            if (!eatDegree(s, i))
                return false;
            eatPostfix(s, i);
        } else if (eatDegree(s, i)) {
            eatPostfix(s, i);
        } else if (eatAny(s, i, Accidentals) || eatAny(s, i, {u"-"})) {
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

// A quality, then extensions. The qualities share their first letters
// (ma, maj, m, mi, min): each is tried in turn.
bool suffixOk(QStringView s)
{
    // Each quality is tried with the rest checked as extensions, and a failure moves on to the
    // next. "min" and "mi" come before "m", and the empty quality comes last, for chords with no
    // quality at all.
    static const QStringView qualities[] = {u"maj", u"Maj", u"MAJ", u"ma", u"min", u"mi", u"m", u"-", u"dim",
                                            u"aug", u"+", u"°", u"ø", u"Δ", u"^", u"M", u""};
    for (QStringView q : qualities) {
        if (s.startsWith(q) && extensionsOk(s.mid(q.size())))
            return true;
    }
    return false;
}

bool isNoChord(QStringView s)
{
    // The comparison ignores case, so "n.c." also counts.
    for (QStringView form : {u"N.C.", u"N.C", u"NC", u"N. C.", u"N/C"}) {
        if (s.compare(form, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A root, its suffix and an optional bass; `chord` Invalid when it is none.
Chord namedChord(QStringView s, Notation notation)
{
    Chord chord;
    // Root readings are tried in turn, and the first one whose remainder parses wins. If none
    // does, the chord stays Invalid.
    for (const NoteReading &root : noteReadings(s, notation)) {
        QStringView rest = s.mid(root.length);
        NoteReading bass;
        bool hasBass = false;
        // The last slash is taken as the bass only when everything after it is one note. In "C6/9"
        // the "9" is no note, so the slash stays in the suffix; "D/F#" gets bass F#.
        const qsizetype slash = rest.lastIndexOf(u'/');
        if (slash >= 0 && wholeNote(rest.mid(slash + 1), notation, bass)) {
            hasBass = true;
            rest = rest.left(slash);
        }
        if (!suffixOk(rest))
            continue;
        chord.kind = Chord::Named;
        chord.root = root.note;
        chord.suffix = rest.toString();
        chord.germanOnly = root.germanOnly;
        if (hasBass) {
            chord.hasBass = true;
            chord.bass = bass.note;
            chord.germanOnly = chord.germanOnly || bass.germanOnly;
        }
        return chord;
    }
    return chord;
}

} // namespace

Chord parseChord(QStringView text, Notation notation)
{
    QStringView s = text.trimmed();
    bool optional = false;
    // Requiring size > 2 keeps "()" out. optional is kept only for a valid chord, so "(x2)" gives
    // an invalid chord that is not marked optional.
    if (s.size() > 2 && s.front() == u'(' && s.back() == u')') {
        optional = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    Chord chord;
    if (isNoChord(s)) {
        chord.kind = Chord::NoChord;
    } else if (NoteReading bass; s.startsWith(u'/') && wholeNote(s.mid(1), notation, bass)) {
        chord.kind = Chord::BassOnly;
        chord.hasBass = true;
        chord.bass = bass.note;
        chord.germanOnly = bass.germanOnly;
    } else {
        chord = namedChord(s, notation);
    }
    chord.optional = optional && chord.valid();
    return chord;
}

bool isBeatMark(QStringView text)
{
    static const QRegularExpression mark(
        QStringLiteral("^(\\|\\|?:?|:\\|\\|?:?|\\|\\.|/+|\\\\|%+|\\.+|-+|[x×]\\d*|\\d+[x×]|\\([x×]?\\d+[x×]?\\))$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored, so the whole trimmed text must be one mark; the case-insensitive
    // option lets X2 count.
    return mark.match(text.trimmed().toString()).hasMatch();
}

QString chordName(const Chord &chord, Notation notation)
{
    QString name;
    switch (chord.kind) {
    case Chord::Invalid:
        return {};
    case Chord::NoChord:
        name = QStringLiteral("N.C.");
        break;
    case Chord::BassOnly:
        name = QLatin1Char('/') + noteName(chord.bass, notation);
        break;
    case Chord::Named:
        name = noteName(chord.root, notation);
        // After a bare letter, a suffix starting like an accidental would be
        // read as one ("D" + "b9" reads as Db9): it is set in parentheses.
        if (name.size() == 1 && !chord.suffix.isEmpty() && QStringView(u"b#♭♯").contains(chord.suffix.front()))
            name += QLatin1Char('(') + chord.suffix + QLatin1Char(')');
        else
            name += chord.suffix;
        if (chord.hasBass)
            name += QLatin1Char('/') + noteName(chord.bass, notation);
        break;
    }
    return chord.optional ? QLatin1Char('(') + name + QLatin1Char(')') : name;
}

Chord movedChord(const Chord &chord, const Interval &interval, const Key &key)
{
    Chord out = chord;
    // Only a Named chord has a root to move; the bass moves whenever there is one, including for
    // BassOnly.
    if (chord.kind == Chord::Named)
        out.root = moved(chord.root, interval, key);
    if (chord.hasBass)
        out.bass = moved(chord.bass, interval, key);
    return out;
}

} // namespace Lyrics
