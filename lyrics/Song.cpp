// SPDX-License-Identifier: MIT
#include "lyrics/Song.h"

namespace Lyrics {

QString Line::words() const
{
    QString words;
    // Blanks are kept, so the words read as written between the chords.
    for (const Segment &s : segments)
        words += s.text;
    return words;
}

bool Line::hasChords() const
{
    for (const Segment &s : segments) {
        if (!s.chord.isEmpty())
            return true;
    }
    return false;
}

bool Line::hasWords() const
{
    for (const Segment &s : segments) {
        for (const QChar c : s.text) {
            // A segment of blanks between chords, as in a line of chords alone, counts as no
            // words.
            if (!c.isSpace())
                return true;
        }
    }
    return false;
}

QString Song::metaValue(QStringView name) const
{
    for (const Meta &m : meta) {
        if (m.name == name)
            return m.value;
    }
    return {};
}

bool Song::hasChords() const
{
    for (const Section &section : sections) {
        for (const Line &line : section.lines) {
            // A grid line counts even though its chords sit in its text, not in segments.
            if (line.hasChords() || line.kind == Line::Grid)
                return true;
        }
    }
    return false;
}

} // namespace Lyrics
