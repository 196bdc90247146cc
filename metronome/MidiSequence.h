// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// A Standard MIDI File (format 0 or 1, ticks per quarter note) read for
// playback: the channel events of all tracks in time order, each with its
// time from the file's tempo map, and the length of the song up to its
// latest End of Track.
//
// Times are kept exact as "tick-microseconds": the sum of ticks times the
// microseconds per quarter note in force. Divided by the division they are
// microseconds; kept whole, a loop of any number of passes never drifts.
class MidiSequence
{
public:
    struct Event
    {
        qint64 time = 0; // tick-microseconds from the start
        quint8 status = 0;
        quint8 data1 = 0;
        quint8 data2 = 0;
    };

    // False (with `error`) when the bytes are no such file.
    bool parse(const QByteArray &bytes);
    QString error() const { return m_error; }

    int division() const { return m_division; }
    const std::vector<Event> &events() const { return m_events; }
    qint64 length() const { return m_length; }

    // The events before `length`, as a sequence of that length (the count-in
    // is the first bars of a click track).
    MidiSequence leading(qint64 length) const;

    // A time of this sequence in seconds.
    double seconds(qint64 time) const { return m_division > 0 ? double(time) / m_division / 1e6 : 0.0; }

private:
    bool fail(const QString &why);

    QString m_error;
    int m_division = 0;
    std::vector<Event> m_events;
    qint64 m_length = 0;
};
