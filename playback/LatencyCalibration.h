// SPDX-License-Identifier: MIT
#pragma once

#include "TapScore.h"

#include <cstdint>
#include <string>
#include <vector>

// The player's latency, measured by tapping along a short run of clicks: the
// time from a click leaving the program to the player's tap arriving back
// (output, hearing, reacting and input together). Scores take it off every
// tap. The latency is the median of the taps' offsets, so one stray tap does
// not move it; taps that scatter too widely give no latency at all.
class LatencyCalibration
{
public:
    // The clicks of the guided run, and how many taps it takes at least.
    static constexpr int kClicks = 16;
    static constexpr int kMinTaps = 8;
    // Half the taps lie within this of the median, or the run is no
    // measurement of a latency.
    static constexpr double kMaxSpreadMs = 40.0;

    // The clicks' output frames, in order; rate: frames a second.
    LatencyCalibration(std::vector<int64_t> clickFrames, int rate);

    void Add(int64_t tapFrame) { m_score.Add(tapFrame); m_offsets.push_back(m_score.GetLast()); }

    // True with the latency in ms (positive: the taps come late); false with
    // the reason, as a sentence, when the taps do not measure one.
    bool Result(double& latencyMs, std::string& reason) const;

private:
    TapScore m_score;
    std::vector<TapScore::Tap> m_offsets;
};
