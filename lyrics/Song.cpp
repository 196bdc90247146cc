// SPDX-License-Identifier: MIT
#include "lyrics/Song.h"

namespace Lyrics {

QString Line::text() const
{
    QString words;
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
            if (!c.isSpace())
                return true;
        }
    }
    return false;
}

} // namespace Lyrics
