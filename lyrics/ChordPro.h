// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Song.h"

#include <QString>

// The ChordPro reader: chords in square brackets inside the words
// ("[Am]Some[F]where"), directives in braces on a line of their own, lines
// starting with # left out. A "[" without its "]" is text.
//
// Directives (names in any letter case, the value after ":" or a blank, up to
// the directive's own closing brace, so "{c: Key is %{key}}" keeps its "}"):
//   title/t, subtitle/st, key (the first is the written key, a later one a
//   change of key shown where it stands), artist, composer, lyricist, arranger,
//   album, year, copyright, duration, capo, tempo, time, meta (name value);
//   comment/c, comment_italic/ci, comment_box/cb, highlight;
//   start_of_X/end_of_X for chorus (soc/eoc), verse (sov/eov), bridge (sob/eob),
//   tab (sot/eot), grid (sog/eog) and sections of any other name, with a
//   label (plain or label="...");
//   chorus (the last chorus again, with an optional label);
//   transpose (semitones for the lines after it; without a value back to the
//   one before); columns.
// Directives of page layout, fonts and chord diagrams are read and left out;
// any other directive is kept as a comment line showing it as written.
namespace Lyrics {

// Lines outside a section form Plain sections. Blank lines are kept inside a
// section and dropped at its edges; sections without lines are dropped, except
// a recalled chorus. Line breaks may be LF, CR LF or CR.
Song readChordPro(const QString &text);

// One line of words with its chords, as the reader splits it.
QList<Segment> segmentsOf(QStringView line);

} // namespace Lyrics
