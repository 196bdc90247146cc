// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Song.h"

#include <QString>

// The ChordPro reader: chords in square brackets inside the words
// ("[Am]Some[F]where"), directives in braces on a line of their own, lines
// starting with # left out.
//
// Directives read (names in any letter case, value after ":" or a blank):
// title/t, subtitle/st, key, tempo, comment/c (also comment_italic/ci and
// comment_box/cb), start_of_chorus/soc, end_of_chorus/eoc, start_of_verse/sov,
// end_of_verse/eov, start_of_bridge/sob, end_of_bridge/eob. Others are left out.
// A "[" without its "]" is text.
namespace Lyrics {

// Lines outside a chorus, verse or bridge form Plain sections. Blank lines are
// kept inside a section and dropped at its edges; sections without lines are
// dropped. Line breaks may be LF, CR LF or CR.
Song readChordPro(const QString &text);

// One line of words with its chords, as the reader splits it.
QList<Segment> segmentsOf(QStringView line);

} // namespace Lyrics
