// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A look-ahead peak limiter for interleaved stereo, in the mixer's float
// units. Every frame leaves it kLatency-style delayed (Latency() frames), so
// its gain can start to fall before a peak arrives: no sample, and no peak
// between samples as a 4x-oversampled estimate sees it, leaves above the
// ceiling. Below the ceiling the gain is exactly 1 and the signal passes
// bit for bit, only delayed.
//
// Gain law: each frame asks for ceiling / peak (or 1); the gain applied to a
// frame is the mean, over the look-ahead, of a running minimum of those asks
// with a smooth exponential release. The mean turns the attack into a linear
// ramp as long as the look-ahead, and the minimum guarantees that the ramp
// is already down when its peak passes.
//
// Pure and allocation-free after construction: the audio callback may run it.
class Limiter
{
public:
    static constexpr int kChannels = 2;
    // Frames of future input the inter-sample peak estimate needs.
    static constexpr int kDetectorDelay = 8;

    Limiter(int lookAheadFrames, int releaseFrames, float ceiling);

    // Frames between a frame going in and the same frame coming out.
    int Latency() const { return m_lookAhead + kDetectorDelay; }
    float Ceiling() const { return m_ceiling; }

    // Limits frames of interleaved stereo in place; what comes out is the
    // input of Latency() frames earlier.
    void Process(float* interleaved, int frames);

    // Back to silence and unity gain.
    void Reset();

    // The lowest gain applied since construction, Reset or ResetMeter.
    float LowestGain() const { return m_lowestGain; }
    void ResetMeter() { m_lowestGain = 1.0f; }

private:
    static constexpr int kTaps = 2 * kDetectorDelay;
    static constexpr int kPhases = 3; // between two frames, at 1/4, 1/2 and 3/4

    float PeakOfNewestInterval() const;
    float RequiredGain(float peak) const { return peak > m_ceiling ? m_ceiling / peak : 1.0f; }

    int m_lookAhead;
    float m_ceiling;
    double m_releaseCoefficient;
    std::array<std::array<float, kTaps>, kPhases> m_interpolator{};

    // Rings, each with its own write index.
    std::array<std::array<float, kTaps>, kChannels> m_history{}; // detector input
    int m_historyAt = 0;
    std::vector<float> m_delay; // audio, Latency() frames
    int m_delayAt = 0;
    std::vector<float> m_asks; // required gains, look-ahead + 1
    int m_asksAt = 0;
    int m_asksBelowOne = 0;
    // Frames in a row (up to kTaps) whose samples all stayed at or below
    // m_quietLevel.
    int m_quietFrames = kTaps;
    float m_quietLevel = 0.0f;
    std::vector<float> m_smoothed; // released gains, look-ahead + 1
    int m_smoothedAt = 0;
    double m_smoothedSum = 0.0;
    int m_smoothedBelowOne = 0;

    float m_previousInterval = 0.0f;
    // In double: in float, steps of a slow release near 1 round to nothing.
    double m_release = 1.0;
    float m_lowestGain = 1.0f;
};
