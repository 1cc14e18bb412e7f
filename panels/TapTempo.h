// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// The tempo a user taps: the beat is the median of the last few intervals
// between taps, so one early or late tap does not throw it. A pause longer
// than kResetSeconds starts a new run of taps.
//
// Pure arithmetic: the caller hands in the time of each tap.
class TapTempo
{
public:
    static constexpr double kResetSeconds = 2.0;
    // Intervals the estimate looks at.
    static constexpr int kIntervals = 4;

    // Records a tap at `seconds` (a steady clock). Answers the beat in whole
    // milliseconds once there are two taps in the run, 0 before.
    int Tap(double seconds);
    void Reset() { m_taps.clear(); }

private:
    std::vector<double> m_taps;
};
