// SPDX-License-Identifier: MIT
#include "lyrics/Rendering.h"

#include "lyrics/SongMeta.h"

namespace Lyrics {

namespace {

// Columns a text takes in a monospace font: combining marks and the second
// half of a surrogate pair take none.
qsizetype columns(const QString &text)
{
    qsizetype n = 0;
    for (const QChar c : text) {
        // A character outside the Basic Multilingual Plane counts once, by its high surrogate; an
        // "e" followed by a combining acute counts once, by the "e".
        if (!c.isLowSurrogate() && !c.isMark())
            ++n;
    }
    return n;
}

// Tells layOut whether the padding before a chord falls inside a word, where it is written with
// hyphens rather than blanks.
bool endsInWord(const QString &text)
{
    return !text.isEmpty() && text.back().isLetter();
}

struct Rows
{
    QString chords;
    QString words;
};

// A line's chords over its words, each chord at the column of its syllable.
Rows layOut(const Line &line, const Transposer &transposer)
{
    Rows rows;
    qsizetype chordEnd = 0; // columns of the chord row
    qsizetype wordEnd = 0;  // columns of the word row
    for (const Segment &s : line.segments) {
        if (!s.chord.isEmpty()) {
            // One blank after the chord before, and the words padded out to the chord.
            const qsizetype at = qMax(wordEnd, chordEnd == 0 ? 0 : chordEnd + 1);
            // Worked case [G]Hal[Cmaj7]le[D]lujah: G stands at 0 and ends at 1; Cmaj7 stands at
            // max(3, 2) = 3 and ends at 8; D stands at max(5, 9) = 9, so "Halle" is padded with
            // four hyphens and the words read "Halle----lujah".
            if (at > wordEnd) {
                const bool inWord = endsInWord(rows.words) && !s.text.isEmpty() && s.text.front().isLetter();
                rows.words += QString(at - wordEnd, inWord ? u'-' : u' ');
                wordEnd = at;
            }
            // The chord is named under the line's own {transpose:}, and its shown name, not the
            // written one, sets where the next chord may start.
            const QString chord = transposer.chord(s.chord, line.transpose);
            rows.chords += QString(at - chordEnd, u' ') + chord;
            chordEnd = at + columns(chord);
        }
        rows.words += s.text;
        // Counted in columns, not UTF-16 units, so combining marks do not push the chords that
        // follow out of line.
        wordEnd += columns(s.text);
    }
    return rows;
}

QString chopBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

struct Context
{
    const Song &song;
    const Transposer &transposer;
    const RenderOptions &options;
};

void lineOut(QString &out, const Line &line, const Context &c, const QString &indent)
{
    switch (line.kind) {
    case Line::Comment:
    case Line::KeyChange:
        out += indent + QLatin1Char('(') + noteOf(line, c.song, c.transposer, c.options.labels) + QStringLiteral(")\n");
        return;
    case Line::Verbatim:
        out += indent + chopBlanks(line.text) + QLatin1Char('\n');
        return;
    case Line::Grid:
        out += indent + chopBlanks(c.transposer.gridLine(line.text, line.transpose)) + QLatin1Char('\n');
        return;
    case Line::Words:
        break;
    }
    // Checked before the options, so blank lines stay even for singers or players.
    if (line.isBlank()) {
        out += QLatin1Char('\n');
        return;
    }
    const bool chords = c.options.chords && line.hasChords();
    const bool words = c.options.words && line.hasWords();
    // With chords off, a line of chords alone is dropped; with words off, a line of words without
    // chords is dropped.
    if (!chords && !words)
        return;
    // With no chords shown, the words are joined straight from the segments, without the padding
    // layOut adds.
    if (!chords) {
        out += indent + chopBlanks(line.words()) + QLatin1Char('\n');
        return;
    }
    const Rows rows = layOut(line, c.transposer);
    out += indent + rows.chords + QLatin1Char('\n');
    if (words)
        out += indent + chopBlanks(rows.words) + QLatin1Char('\n');
}

} // namespace

QString plainText(const Song &song, const Transposer &transposer, const RenderOptions &options)
{
    const Context c{song, transposer, options};
    QString out;
    if (options.titles && !song.title.isEmpty())
        out += expandMeta(song.title, song, transposer) + QLatin1Char('\n');
    if (options.titles && !song.subtitle.isEmpty())
        out += expandMeta(song.subtitle, song, transposer) + QLatin1Char('\n');
    const QString meta = metaLine(metaItems(song, transposer, options.labels));
    if (!meta.isEmpty())
        out += meta + QLatin1Char('\n');
    if (transposer.asWritten() && options.chords && song.hasChords())
        out += QLatin1Char('(') + options.labels.asWritten + QStringLiteral(")\n");
    for (const Section &section : song.sections) {
        const bool instrumental = section.kind == Section::Tab || section.kind == Section::Grid;
        if (instrumental && !options.chords)
            continue;
        // One blank line parts the sections; a skipped instrumental section adds none.
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        const QString indent = section.kind == Section::Chorus ? QStringLiteral("  ") : QString();
        // A recalled chorus without a label of its own takes options.labels.chorus.
        const QString label = section.recalled && section.label.isEmpty() ? options.labels.chorus : section.label;
        if (!label.isEmpty())
            out += indent + expandMeta(label, song, transposer) + QStringLiteral(":\n");
        for (const Line &line : section.lines)
            lineOut(out, line, c, indent);
    }
    // The text goes to a terminal: control characters from the stored text
    // (escape sequences) are not passed on.
    out.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7F && u <= 0x9F);
    });
    return out;
}

} // namespace Lyrics
