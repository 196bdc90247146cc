// SPDX-License-Identifier: MIT
#include "lyrics/Rendering.h"

namespace Lyrics {

namespace {

// Columns a text takes in a monospace font: combining marks and the second
// half of a surrogate pair take none.
qsizetype columns(const QString &text)
{
    qsizetype n = 0;
    for (const QChar c : text) {
        if (!c.isLowSurrogate() && !c.isMark())
            ++n;
    }
    return n;
}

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
            if (at > wordEnd) {
                const bool inWord = endsInWord(rows.words) && !s.text.isEmpty() && s.text.front().isLetter();
                rows.words += QString(at - wordEnd, inWord ? u'-' : u' ');
                wordEnd = at;
            }
            const QString chord = transposer.chord(s.chord);
            rows.chords += QString(at - chordEnd, u' ') + chord;
            chordEnd = at + columns(chord);
        }
        rows.words += s.text;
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

void lineOut(QString &out, const Line &line, const Transposer &transposer, const RenderOptions &options,
             const QString &indent)
{
    if (line.kind == Line::Comment) {
        out += indent + QLatin1Char('(') + line.comment + QStringLiteral(")\n");
        return;
    }
    if (line.isBlank()) {
        out += QLatin1Char('\n');
        return;
    }
    const bool chords = options.chords && line.hasChords();
    const bool words = options.words && line.hasWords();
    if (!chords && !words)
        return;
    if (!chords) {
        out += indent + chopBlanks(line.text()) + QLatin1Char('\n');
        return;
    }
    const Rows rows = layOut(line, transposer);
    out += indent + rows.chords + QLatin1Char('\n');
    if (words)
        out += indent + chopBlanks(rows.words) + QLatin1Char('\n');
}

} // namespace

QString plainText(const Song &song, const Transposer &transposer, const RenderOptions &options)
{
    QString out;
    if (options.titles && !song.title.isEmpty())
        out += song.title + QLatin1Char('\n');
    if (options.titles && !song.subtitle.isEmpty())
        out += song.subtitle + QLatin1Char('\n');
    for (const Section &section : song.sections) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        const QString indent = section.kind == Section::Chorus ? QStringLiteral("  ") : QString();
        if (!section.label.isEmpty())
            out += indent + section.label + QStringLiteral(":\n");
        for (const Line &line : section.lines)
            lineOut(out, line, transposer, options, indent);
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
