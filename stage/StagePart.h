// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QStringView>

// What a member plays on his instrument: a transposing instrument reads its
// part above the sounding pitch, and a capo makes every shape sound higher.
namespace StagePart {

inline constexpr int MaxCapo = 7;

// The instruments the view knows, by the name a page asks for: "C", "Bb", "Eb", "F".
QStringList instruments();
// How many semitones above the sounding pitch `instrument`'s part is written
// (Bb 2, Eb 9, F 7, C 0); -1 for a name the view does not know.
int writtenAbove(QStringView instrument);
// The capo's fret from a page's `text` ("0" to "7"); -1 when it is not one.
int capoOf(QStringView text);
// The semitones the chords move for `instrument` with a capo on `capo`.
int semitones(QStringView instrument, int capo);

} // namespace StagePart
