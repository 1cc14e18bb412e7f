// SPDX-License-Identifier: MIT
#include "TapTempo.h"

#include <algorithm>
#include <cmath>

// Turns tap times into a tempo from the run kept between calls, at most kIntervals + 1 times.
Tempo TapTempo::Tap(double seconds)
{
    // A time not later than the last also starts a new run, keeping intervals above zero.
    if (!m_taps.empty() && (seconds - m_taps.back() > kResetSeconds || seconds <= m_taps.back())) {
        m_taps.clear();
    }
    m_taps.push_back(seconds);
    if (m_taps.size() > static_cast<size_t>(kIntervals) + 1) {
        m_taps.erase(m_taps.begin());
    }
    if (m_taps.size() < 2) {
        return Tempo();
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < m_taps.size(); ++i) {
        intervals.push_back(m_taps[i] - m_taps[i - 1]);
    }
    std::sort(intervals.begin(), intervals.end());
    const size_t middle = intervals.size() / 2;
    const double median =
        intervals.size() % 2 == 1 ? intervals[middle] : (intervals[middle - 1] + intervals[middle]) / 2.0;
    // Intervals 0.5, 0.5, 0.6 and 0.9 give 0.55, about 109.09 BPM.
    return Tempo::FromBpm(60.0 / median);
}
