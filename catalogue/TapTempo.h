// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

// Tempo by tapping: four or more taps give the tempo of the mean interval of
// the last four taps, rounded and kept within a range; a pause longer than
// two seconds starts a new count.
class TapTempo
{
public:
    static constexpr qint64 ResetAfterMs = 2000;

    TapTempo(int minimum, int maximum) : m_min(minimum), m_max(maximum) {}

    // A tap at `ms` (any steady clock, in milliseconds). The tempo once there
    // are four taps in the count, else -1.
    int tap(qint64 ms);
    void reset() { m_taps.clear(); }
    int taps() const { return int(m_taps.size()); }

private:
    int m_min;
    int m_max;
    QList<qint64> m_taps;
};
