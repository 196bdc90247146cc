// SPDX-License-Identifier: MIT
#include "catalogue/TapTempo.h"

#include <algorithm>
#include <cmath>

int TapTempo::tap(qint64 ms)
{
    // A pause longer than ResetAfterMs, or a tap no later than the last one, starts a new count,
    // which keeps every interval positive.
    if (!m_taps.isEmpty() && (ms - m_taps.last() > ResetAfterMs || ms <= m_taps.last()))
        m_taps.clear();
    m_taps << ms;
    if (m_taps.size() > 4)
        m_taps.removeFirst();
    if (m_taps.size() < 4)
        return -1;
    const double meanInterval = double(m_taps.last() - m_taps.first()) / double(m_taps.size() - 1);
    // Taps 500 ms apart give 60000 / 500 = 120, before the clamp.
    const int tempo = int(std::lround(60000.0 / meanInterval));
    return std::clamp(tempo, m_min, m_max);
}
