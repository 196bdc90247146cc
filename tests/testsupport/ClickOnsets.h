// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>
#include <cmath>
#include <vector>

// Finds where clicks start in rendered audio, fed in pieces of any size.
// A click starts where the level jumps above `threshold` and to more than
// four times the level held from the moment before (a peak follower with a
// 10 ms decay), so the tail of an earlier click is never taken for a new one.
// Onsets closer than `refractory` frames to the previous one are ignored.
class ClickOnsets
{
public:
    explicit ClickOnsets(int sampleRate, double threshold = 0.002, double refractorySeconds = 0.02)
        : m_threshold(threshold)
        , m_decay(std::exp(-1.0 / (0.010 * sampleRate)))
        , m_refractory(qint64(refractorySeconds * sampleRate))
    { }

    void feed(const float *left, const float *right, int frames)
    {
        for (int i = 0; i < frames; ++i, ++m_frame) {
            const double level = std::fabs(left[i]) + std::fabs(right[i]);
            if (level > m_threshold && level > 4 * m_held
                && (onsets.empty() || m_frame - onsets.back() >= m_refractory))
                onsets.push_back(m_frame);
            m_held = std::max(level, m_held * m_decay);
        }
    }

    // Frames fed so far.
    qint64 frames() const { return m_frame; }

    std::vector<qint64> onsets;

private:
    double m_threshold;
    double m_decay;
    qint64 m_refractory;
    double m_held = 0;
    qint64 m_frame = 0;
};
