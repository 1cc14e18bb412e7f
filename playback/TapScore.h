// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How well a player taps along one wheel: every tap is matched with the
// nearest onset of that wheel, if it lies within half the distance to the
// neighbouring onset on its side (the first and last onsets use the one gap
// they have). A tap outside, or a second tap on an onset already taken,
// counts as extra; an onset that passed with no tap is missed.
//
// Frames on the output clock; the player's own latency (input and output,
// measured by a calibration or set by hand) is taken off every tap first.
// Pure arithmetic: the caller hands in the onsets and the taps.
class TapScore
{
public:
    // What became of one tap.
    struct Tap
    {
        bool hit = false;
        // The onset it was matched with, when hit.
        int onset = -1;
        // Tap minus onset in milliseconds (positive: late), when hit.
        double offsetMs = 0.0;
    };

    // The summary after a run.
    struct Summary
    {
        int hits = 0;
        int misses = 0;
        int extras = 0;
        // Of the hits' offsets, in ms; 0 without hits.
        double meanMs = 0.0;
        double deviationMs = 0.0;
        // Shares of the hits within ±10 and ±25 ms, 0 to 1.
        double within10 = 0.0;
        double within25 = 0.0;
        // Hits per kHistogramBinMs-wide bin from -kHistogramSpanMs to
        // +kHistogramSpanMs; offsets beyond go to the outermost bins.
        std::vector<int> histogram;
    };

    static constexpr int kHistogramBinMs = 5;
    static constexpr int kHistogramSpanMs = 50;

    // onsetFrames: the wheel's onsets in the run, in order; rate: frames a
    // second; latencyMs: taken off every tap.
    TapScore(std::vector<int64_t> onsetFrames, int rate, double latencyMs = 0.0);

    // A tap at output frame `frame`.
    Tap Add(int64_t frame);
    // The last tap, as Add answered it; no hit before any tap.
    const Tap& GetLast() const { return m_last; }
    // The run ended at output frame `endFrame`: onsets up to it count.
    Summary Summarise(int64_t endFrame) const;

    // "12 ms late", "3 ms early", "on time" (under half a millisecond).
    static std::string OffsetText(double offsetMs);
    // The summary as lines of text, for the clipboard.
    static std::string SummaryText(const Summary& summary);

private:
    std::vector<int64_t> m_onsets;
    std::vector<bool> m_taken;
    std::vector<double> m_offsets;
    int m_rate = 0;
    double m_latencyMs = 0.0;
    int m_extras = 0;
    Tap m_last;
};
