// SPDX-License-Identifier: MIT
#include "stage/StagePart.h"

namespace StagePart {

namespace {
struct Instrument
{
    const char *name;
    int above;
};
// A Bb trumpet reads D for a sounding C, an Eb alto saxophone A, an F horn G.
constexpr Instrument Known[] = {{"C", 0}, {"Bb", 2}, {"Eb", 9}, {"F", 7}};
} // namespace

QStringList instruments()
{
    QStringList names;
    for (const Instrument &i : Known)
        names << QLatin1String(i.name);
    return names;
}

int writtenAbove(QStringView instrument)
{
    for (const Instrument &i : Known)
        if (instrument == QLatin1String(i.name))
            return i.above;
    return -1;
}

int capoOf(QStringView text)
{
    bool ok = false;
    const int fret = text.size() == 1 ? text.toInt(&ok) : -1;
    return ok && fret >= 0 && fret <= MaxCapo ? fret : -1;
}

int semitones(QStringView instrument, int capo)
{
    // The capo sounds higher, so the shapes are read lower by as much.
    return qMax(writtenAbove(instrument), 0) - qBound(0, capo, MaxCapo);
}

} // namespace StagePart
