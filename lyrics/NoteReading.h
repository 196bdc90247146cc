// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Note.h"

#include <QVarLengthArray>

// Reading a note name at the start of a chord or a key, shared by both readers.
namespace Lyrics {

struct NoteReading
{
    Note note;
    bool germanOnly = false; // H, Fis, Es, ...: forms only German notation has
    qsizetype length = 0;
};

// The readings of a note name at the start of `s`, longest first: "As" may be
// A-flat, or A followed by the start of "sus".
QVarLengthArray<NoteReading, 3> noteReadings(QStringView s, Notation notation);

} // namespace Lyrics
