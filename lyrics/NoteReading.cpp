// SPDX-License-Identifier: MIT
#include "lyrics/NoteReading.h"

namespace Lyrics {

QVarLengthArray<NoteReading, 3> noteReadings(QStringView s, Notation notation)
{
    QVarLengthArray<NoteReading, 3> readings;
    if (s.isEmpty())
        return readings;
    const QChar c = s.front();
    const int letter = QStringView(u"CDEFGAB").indexOf(c == u'H' ? u'B' : c);
    if (letter < 0)
        return readings;
    const bool isH = c == u'H';
    // A German B is B-flat.
    const bool germanB = c == u'B' && notation == Notation::German;
    const Note plain{letter, germanB ? -1 : 0};
    const QStringView rest = s.mid(1);
    // German endings: Cis, Dis, Eis, Fis, Gis, Ais, His; Ces, Des, Fes, Ges; Es, As.
    if (rest.startsWith(u"is") && !germanB)
        readings.append({{letter, +1}, true, 3});
    if (rest.startsWith(u"es") && QStringView(u"CDFG").contains(c))
        readings.append({{letter, -1}, true, 3});
    if (rest.startsWith(u's') && (c == u'E' || c == u'A'))
        readings.append({{letter, -1}, true, 2});
    if (rest.startsWith(u'#') || rest.startsWith(u'♯'))
        readings.append({{letter, plain.accidental + 1}, isH, 2});
    // "Bb" written by habit in German notation means the same B-flat.
    if (rest.startsWith(u'b') || rest.startsWith(u'♭'))
        readings.append({{letter, -1}, isH, 2});
    readings.append({plain, isH, 1});
    return readings;
}

} // namespace Lyrics
