// SPDX-License-Identifier: MIT
#include "lyrics/ChordCheck.h"

#include "lyrics/ChordSheet.h"
#include "lyrics/Transposer.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace Lyrics {

namespace {

// A word that is no chord but looks like one gone wrong: a note's letter, then
// a number, an accidental or a slash ("Cq9", "F#x", "D/Q"), and no word in it.
bool chordLike(const QString &word)
{
    static const QRegularExpression shape(QStringLiteral("^\\(?[A-H].*[0-9#♯♭/]"));
    static const QRegularExpression wordInside(QStringLiteral("[a-z]{3}"));
    return word.size() <= 12 && shape.match(word).hasMatch() && !wordInside.match(word).hasMatch();
}

// A line of words taken for chords: chords with only chord-like words among
// them, or mostly chords with a few words that read as nothing.
bool readsAsChords(const QString &words)
{
    const ChordLineWords w = chordLineWords(words);
    if (w.chords >= 1 && std::all_of(w.others.cbegin(), w.others.cend(), chordLike))
        return true;
    return w.chords >= 2 && w.others.size() * 2 <= w.chords + w.marks;
}

} // namespace

QList<ChordProblem> chordProblems(const Song &song)
{
    const Transposer reader = Transposer::forSong(song, NoKey, notationOf(song));
    // Songs repeat their chords: each is read once.
    QHash<QString, bool> read;
    auto understood = [&](const QString &chord) {
        auto it = read.constFind(chord);
        if (it == read.cend())
            it = read.insert(chord, reader.understands(chord));
        return *it;
    };
    QList<ChordProblem> problems;
    for (const Section &section : song.sections) {
        if (section.recalled)
            continue;
        for (const Line &line : section.lines) {
            if (line.kind == Line::Grid) {
                for (const LineWord &word : wordsOf(line.text)) {
                    if (!understood(word.text.toString()))
                        problems << ChordProblem{ChordProblem::NotUnderstood, line.source, word.text.toString()};
                }
            } else if (line.kind == Line::Words && line.hasChords()) {
                for (const Segment &s : line.segments) {
                    if (!s.chord.isEmpty() && !understood(s.chord))
                        problems << ChordProblem{ChordProblem::NotUnderstood, line.source, s.chord};
                }
            } else if (line.kind == Line::Words && line.hasWords() && readsAsChords(line.words())) {
                problems << ChordProblem{ChordProblem::OutsideBrackets, line.source, line.words().trimmed()};
            }
        }
    }
    return problems;
}

bool needsKey(const Song &song)
{
    return song.hasChords() && !readKey(song.key, notationOf(song)).valid;
}

QStringList describe(const QList<ChordProblem> &problems, const Words &words)
{
    QStringList out;
    for (const ChordProblem &p : problems) {
        const QString what = p.kind == ChordProblem::OutsideBrackets ? words.chordsOutside.arg(p.text) : p.text;
        out << words.atLine.arg(QString::number(p.line), what);
    }
    return out;
}

} // namespace Lyrics
