// SPDX-License-Identifier: MIT
#include "metronome/ClickTrack.h"

#include "store/OutputFile.h"

namespace ClickTrack {

quint32 microsecondsPerQuarter(int tempo)
{
    if (tempo < 1)
        return SlowestTempo;
    // Above 60 000 000 beats per minute a quarter note would take no time at all.
    return qBound<quint32>(1, 60000000u / quint32(tempo), SlowestTempo);
}

QByteArray PatchTempo(const QByteArray &source, int tempo)
{
    const quint32 value = microsecondsPerQuarter(tempo);
    const char replacement[3] = { char(value >> 16), char(value >> 8), char(value) };
    QByteArray out = source;
    // The bytes are compared as read from the source, so a replaced byte never
    // starts or ends another match.
    int pending = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (pending > 0) {
            out[i] = replacement[3 - pending];
            --pending;
        }
        if (i >= 2 && quint8(source[i - 2]) == 0xFF && quint8(source[i - 1]) == 0x51 && quint8(source[i]) == 0x03)
            pending = 3;
    }
    return out;
}

BuildResult BuildClickTrack(
    const ClickTemplates &templates, const QString &measure, int tempo, ClickChoices choices, const QString &path)
{
    BuildResult result;
    result.path = path;
    QByteArray bytes;
    if (const auto m = ClickTemplates::measureOf(measure))
        bytes = PatchTempo(templates.bytes(*m, choices), tempo);
    else
        result.outcome = BuildResult::UnknownMeasure;

    // A reader finds the old click track or the new one, never part of one.
    result.error = OutputFile::write(path, bytes);
    if (!result.error.isEmpty())
        result.outcome = BuildResult::WriteFailed;
    return result;
}

} // namespace ClickTrack

namespace ClickTrack {

int clicksPerBar(const QString &measure)
{
    const std::optional<ClickTemplates::Measure> m = ClickTemplates::measureOf(measure);
    if (!m)
        return 0;
    switch (*m) {
    case ClickTemplates::FourFour:
        return 4;
    case ClickTemplates::ThreeFour:
        return 3;
    case ClickTemplates::SixEight:
        return 2;
    }
    return 0;
}

MidiSequence countIn(const ClickTemplates &templates, const QString &measure, int tempo, int bars)
{
    const std::optional<ClickTemplates::Measure> m = ClickTemplates::measureOf(measure);
    MidiSequence whole;
    if (bars <= 0 || tempo <= 0 || !m
        || !whole.parse(PatchTempo(templates.bytes(*m, ClickChoices{true, false}), tempo)))
        return {};
    // Times run in ticks times microseconds per quarter; a click is a quarter apart.
    const qint64 quarter = qint64(whole.division()) * microsecondsPerQuarter(tempo);
    return whole.leading(qint64(bars) * clicksPerBar(measure) * quarter);
}

} // namespace ClickTrack
