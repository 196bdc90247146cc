// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The common plain-text layout with chords on a line of their own above the
// words, turned into ChordPro.
namespace Lyrics {

// A line whose every blank-separated word is a chord by the chord grammar
// (N.C. counts as one); a blank line is none.
bool isChordLine(QStringView line);

// Each chord line's chords go into the line below at their columns (tabs
// count to the next multiple of 8): "[Am]Some[F]where". A chord line followed
// by another chord line, a blank line, a directive or the end stands alone as a
// line of chords, its spacing kept. In a text that has chord lines, a line that
// is only a bracketed label that is no chord ("[Chorus]") becomes a comment.
// A text without chord lines comes back unchanged, and `converted` false.
QString chordSheetToChordPro(const QString &text, bool *converted = nullptr);

} // namespace Lyrics
