// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Song.h"
#include "lyrics/Words.h"

#include <QList>
#include <QString>

// The chords of a song that no key would move, so that none stays silently in
// the old key: the song dialog lists them under the text, quorvelctl lyrics
// --check prints them.
namespace Lyrics {

struct ChordProblem
{
    enum Kind {
        NotUnderstood,  // a chord in brackets (or in a grid) the grammar does not read
        OutsideBrackets // a line of words that reads as a line of chords
    };
    Kind kind = NotUnderstood;
    int line = 0; // in the text, from 1
    QString text; // the chord, or the line
};

// In the order of the text; a chorus recalled by {chorus} is not counted again.
QList<ChordProblem> chordProblems(const Song &song);

// True when the song has chords but no {key:} that names a key: they stay as written in every key.
bool needsKey(const Song &song);

// "line 4: Xq7" for each problem, with the words' labels.
QStringList describe(const QList<ChordProblem> &problems, const Words &words);

} // namespace Lyrics
