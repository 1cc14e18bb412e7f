// SPDX-License-Identifier: MIT
#include "Limiter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// A released gain this close to 1 is 1: the exponential would never get there.
constexpr double kUnitySnap = 1.0e-5;
// Head room of the bound on the interpolated peaks over float rounding.
constexpr float kBoundMargin = 1.01f;
} // namespace

Limiter::Limiter(int lookAheadFrames, int releaseFrames, float ceiling)
    : m_lookAhead(std::max(lookAheadFrames, 1)),
      m_ceiling(ceiling),
      m_releaseCoefficient(1.0 - std::exp(-1.0 / std::max(releaseFrames, 1)))
{
    // Hann-windowed sinc: the band-limited signal between the detector's two
    // middle frames, from the kTaps frames around them.
    for (int phase = 0; phase < kPhases; ++phase) {
        const double t = (phase + 1) / 4.0;
        for (int tap = 0; tap < kTaps; ++tap) {
            const double u = t - (tap - (kDetectorDelay - 1));
            const double sinc = u == 0.0 ? 1.0 : std::sin(kPi * u) / (kPi * u);
            const double window = 0.5 * (1.0 + std::cos(kPi * u / kDetectorDelay));
            m_interpolator[static_cast<std::size_t>(phase)][static_cast<std::size_t>(tap)] =
                static_cast<float>(sinc * window);
        }
    }
    // Below this level every sample of the detector's history may be without
    // any interpolated value reaching the ceiling: |sum x·k| <= max|x|·sum|k|
    // (with a margin for the float sums).
    float gainOfKernel = 0.0f;
    for (const auto& kernel : m_interpolator) {
        float sum = 0.0f;
        for (float tap : kernel) {
            sum += std::fabs(tap);
        }
        gainOfKernel = std::max(gainOfKernel, sum);
    }
    m_quietLevel = m_ceiling / (gainOfKernel * kBoundMargin);
    m_delay.assign(static_cast<std::size_t>(Latency()) * kChannels, 0.0f);
    m_asks.assign(static_cast<std::size_t>(m_lookAhead) + 1, 1.0f);
    m_smoothed.assign(static_cast<std::size_t>(m_lookAhead) + 1, 1.0f);
    Reset();
}

void Limiter::Reset()
{
    for (auto& channel : m_history) {
        channel.fill(0.0f);
    }
    m_historyAt = 0;
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    m_delayAt = 0;
    std::fill(m_asks.begin(), m_asks.end(), 1.0f);
    m_asksAt = 0;
    m_asksBelowOne = 0;
    m_quietFrames = kTaps;
    std::fill(m_smoothed.begin(), m_smoothed.end(), 1.0f);
    m_smoothedAt = 0;
    m_smoothedSum = static_cast<double>(m_smoothed.size());
    m_smoothedBelowOne = 0;
    m_previousInterval = 0.0f;
    m_release = 1.0;
    m_lowestGain = 1.0f;
}

float Limiter::PeakOfNewestInterval() const
{
    // m_historyAt is the oldest frame of the ring, so tap k is frame
    // (m_historyAt + k) % kTaps.
    float peak = 0.0f;
    for (const auto& channel : m_history) {
        for (const auto& kernel : m_interpolator) {
            float value = 0.0f;
            for (int tap = 0; tap < kTaps; ++tap) {
                value += channel[static_cast<std::size_t>((m_historyAt + tap) % kTaps)] *
                         kernel[static_cast<std::size_t>(tap)];
            }
            peak = std::max(peak, std::fabs(value));
        }
    }
    return peak;
}

void Limiter::Process(float* interleaved, int frames)
{
    const auto window = static_cast<int>(m_asks.size());
    const int latency = Latency();
    for (int f = 0; f < frames; ++f) {
        float* frame = interleaved + static_cast<std::ptrdiff_t>(f) * kChannels;

        // The detector looks at the frame kDetectorDelay - 1 frames back
        // (the middle of its history) and at both intervals beside it.
        for (int c = 0; c < kChannels; ++c) {
            m_history[static_cast<std::size_t>(c)][static_cast<std::size_t>(m_historyAt)] = frame[c];
        }
        m_historyAt = (m_historyAt + 1) % kTaps;
        const int middle = (m_historyAt + kDetectorDelay - 1) % kTaps;
        float peak = 0.0f;
        for (const auto& channel : m_history) {
            peak = std::max(peak, std::fabs(channel[static_cast<std::size_t>(middle)]));
        }
        // While the whole history is quiet no interpolated value can reach
        // the ceiling: the ask is 1 whatever the exact peaks, so they are
        // not worked out (a stand-in of 0 changes no later ask either, as
        // only peaks above the ceiling count).
        const float loudest = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        m_quietFrames = loudest > m_quietLevel ? 0 : std::min(m_quietFrames + 1, kTaps);
        const float interval = m_quietFrames >= kTaps ? 0.0f : PeakOfNewestInterval();
        peak = std::max({peak, interval, m_previousInterval});
        m_previousInterval = interval;

        float& ask = m_asks[static_cast<std::size_t>(m_asksAt)];
        const float asked = RequiredGain(peak);
        m_asksBelowOne += (asked < 1.0f ? 1 : 0) - (ask < 1.0f ? 1 : 0);
        ask = asked;
        m_asksAt = (m_asksAt + 1) % window;
        const double held = m_asksBelowOne == 0 ? 1.0 : *std::min_element(m_asks.begin(), m_asks.end());

        if (held < m_release) {
            m_release = held;
        } else {
            m_release += (held - m_release) * m_releaseCoefficient;
            if (held == 1.0 && m_release > 1.0 - kUnitySnap) {
                m_release = 1.0;
            }
        }

        // The released gain, rounded down so that it never lets more through
        // than the asks allow.
        float released = static_cast<float>(m_release);
        if (static_cast<double>(released) > m_release) {
            released = std::nextafter(released, 0.0f);
        }
        float& leaving = m_smoothed[static_cast<std::size_t>(m_smoothedAt)];
        m_smoothedBelowOne += (released < 1.0f ? 1 : 0) - (leaving < 1.0f ? 1 : 0);
        m_smoothedSum += static_cast<double>(released) - static_cast<double>(leaving);
        leaving = released;
        m_smoothedAt = (m_smoothedAt + 1) % window;
        if (m_smoothedBelowOne == 0) {
            // Exact again, so that unity gain is bit-exact and rounding
            // errors do not pile up over hours.
            m_smoothedSum = window;
        }
        const float gain = m_smoothedBelowOne == 0 ? 1.0f : static_cast<float>(m_smoothedSum / window);
        m_lowestGain = std::min(m_lowestGain, gain);

        float* delayed = &m_delay[static_cast<std::size_t>(m_delayAt) * kChannels];
        for (int c = 0; c < kChannels; ++c) {
            const float in = frame[c];
            frame[c] = delayed[c] * gain;
            delayed[c] = in;
        }
        m_delayAt = (m_delayAt + 1) % latency;
    }
}
