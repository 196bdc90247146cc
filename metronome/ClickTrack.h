// SPDX-License-Identifier: MIT
#pragma once

#include "metronome/ClickTemplates.h"
#include "metronome/MidiSequence.h"

#include <QByteArray>
#include <QString>

// A song's click track: a template with the song's tempo written into it.
namespace ClickTrack {

// The slowest tempo the three bytes of a Set Tempo event can hold, in
// microseconds per quarter note (about 3.58 beats per minute).
constexpr quint32 SlowestTempo = 0xFFFFFF;

// 60 000 000 div tempo. Tempos too slow for three bytes (1 to 3, and any
// value below 1) take the slowest representable tempo; never below 1.
quint32 microsecondsPerQuarter(int tempo);

// A copy of `source` in which the three bytes after every FF 51 03 are the
// big-endian microseconds per quarter note of `tempo`; same length.
QByteArray PatchTempo(const QByteArray &source, int tempo);

struct BuildResult
{
    enum Outcome { Written, UnknownMeasure, WriteFailed };
    Outcome outcome = Written;
    QString path;
    QString error; // why the file could not be written

    bool ok() const { return outcome == Written; }
};

// Chooses the template of `measure` ("4/4", "3/4" or "6/8" exactly) and the
// choices, patches it to `tempo` and writes it to `path` as OutputFile does
// ("-" is standard output). Any other measure writes an empty file
// (UnknownMeasure): there is nothing to play.
BuildResult BuildClickTrack(
    const ClickTemplates &templates, const QString &measure, int tempo, ClickChoices choices, const QString &path);

// Clicks in a bar of the measure: 4 in 4/4, 3 in 3/4, 2 pulses in 6/8; 0 for another.
int clicksPerBar(const QString &measure);

// `bars` bars of accented clicks in `measure` at `tempo`, from the same
// template (accented, no subdivision) and tempo patch as the click track;
// empty for no bars or an unknown measure.
MidiSequence countIn(const ClickTemplates &templates, const QString &measure, int tempo, int bars);

} // namespace ClickTrack
