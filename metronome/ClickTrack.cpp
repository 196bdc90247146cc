// SPDX-License-Identifier: MIT
#include "metronome/ClickTrack.h"

#include <QSaveFile>

namespace ClickTrack {

quint32 microsecondsPerQuarter(int tempo)
{
    if (tempo < 1)
        return SlowestTempo;
    return qMin<quint32>(60000000u / quint32(tempo), SlowestTempo);
}

QByteArray PatchTempo(const QByteArray &source, int tempo)
{
    const quint32 value = microsecondsPerQuarter(tempo);
    const char replacement[3] = {char(value >> 16), char(value >> 8), char(value)};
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

BuildResult BuildClickTrack(const ClickTemplates &templates, const QString &measure, int tempo, ClickChoices choices,
                            const QString &path)
{
    BuildResult result;
    result.path = path;
    QByteArray bytes;
    if (const auto m = ClickTemplates::measureOf(measure))
        bytes = PatchTempo(templates.bytes(*m, choices), tempo);
    else
        result.outcome = BuildResult::UnknownMeasure;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.outcome = BuildResult::WriteFailed;
        result.error = file.errorString();
    }
    return result;
}

} // namespace ClickTrack
