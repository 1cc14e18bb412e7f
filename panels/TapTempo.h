// SPDX-License-Identifier: MIT
#pragma once

#include "Tempo.h"

#include <vector>

// The tempo a user taps: the beat is the median of the last few intervals
// between taps, so one early or late tap does not throw it. A pause longer
// than kResetSeconds starts a new run of taps.
//
// Pure arithmetic: the caller hands in the time of each tap.
class TapTempo
{
public:
    // Longer than the slowest beat a user sets (20 BPM: 3 s).
    static constexpr double kResetSeconds = 3.5;
    // Intervals the estimate looks at.
    static constexpr int kIntervals = 4;

    // Records a tap at `seconds` (a steady clock). Answers the tempo in BPM
    // to a hundredth once there are two taps in the run, no tempo before.
    Tempo Tap(double seconds);
    void Reset() { m_taps.clear(); }

private:
    std::vector<double> m_taps;
};
