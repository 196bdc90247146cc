// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

// The common plain-text layout with chords on a line of their own above the
// words, turned into ChordPro.
namespace Lyrics {

// The blank-separated words of a line, each with the column it starts at.
struct LineWord
{
    qsizetype column = 0;
    QStringView text;
};
QList<LineWord> wordsOf(QStringView line);

// A line of chords: every blank-separated word is a chord by the chord grammar
// (N.C., (E) and /E count) or a beat mark (| / % x2 ...), bars may touch a
// chord (|G), a first word may be a label ending in ":" ("Intro:"), and at
// least one word is a chord. A blank line is none.
bool isChordLine(QStringView line);

// What a line of words would be if it were read as a line of chords: the
// chords, the beat marks and the words that are neither.
struct ChordLineWords
{
    int chords = 0;
    int marks = 0;
    QStringList others;
};
ChordLineWords chordLineWords(QStringView line);

// Each chord line's chords go into the line below at their columns (tabs
// count to the next multiple of 8): "[Am]Some[F]where". Beat marks and a label
// go in as annotations ("[*/ / |]"), a run of them as one. A chord line
// followed by another chord line, a blank line, a directive or the end stands
// alone as a line of chords, its spacing kept. In a text that has chord lines,
// a line that is only a bracketed label that is no chord ("[Chorus]") becomes
// a comment. A text without chord lines comes back unchanged, and `converted`
// false. `sourceLines` gets, for each line of the result, the number (from 1)
// of the line of `text` it comes from (a chord line's own for a merged pair).
QString chordSheetToChordPro(const QString &text, bool *converted = nullptr, QList<int> *sourceLines = nullptr);

} // namespace Lyrics
