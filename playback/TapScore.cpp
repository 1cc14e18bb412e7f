// SPDX-License-Identifier: MIT
#include "TapScore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Scores taps against a sorted list of onset frames. Add shifts each tap by the latency, finds the
// nearest onset and either claims it, storing the offset, or counts an extra. Summarise reads the
// claims, offsets and extras gathered so far without changing them, and the text functions format
// the results. An onset once claimed stays claimed, so the order in which taps are added matters.
constexpr double kMsPerSecond = 1000.0;

} // namespace

// m_taken takes its size from m_onsets, not from the moved parameter, which relies on m_onsets
// being declared first. A rate that is not positive becomes 1, since Add divides by it.
TapScore::TapScore(std::vector<int64_t> onsetFrames, int rate, double latencyMs)
    : m_onsets(std::move(onsetFrames))
    , m_taken(m_onsets.size(), false)
    , m_rate(rate > 0 ? rate : 1)
    , m_latencyMs(latencyMs)
{
    // The binary search and the gaps in Add need ascending order.
    std::sort(m_onsets.begin(), m_onsets.end());
}

TapScore::Tap TapScore::Add(int64_t frame)
{
    Tap tap;
    // The player hears late and taps late by their latency: the tap meant
    // the onset that much earlier.
    const double at = static_cast<double>(frame) - m_latencyMs * m_rate / kMsPerSecond;
    if (!m_onsets.empty()) {
        // Onsets are whole frames, so rounding up loses nothing: for 99.3 the first onset at or
        // after it is the first one at or after 100.
        const auto after = std::lower_bound(m_onsets.begin(), m_onsets.end(), static_cast<int64_t>(std::ceil(at)));
        size_t nearest = 0;
        if (after == m_onsets.end()) {
            nearest = m_onsets.size() - 1;
        } else if (after == m_onsets.begin()) {
            nearest = 0;
        } else {
            const size_t next = static_cast<size_t>(after - m_onsets.begin());
            // A tap exactly midway goes to the earlier onset.
            nearest = (at - static_cast<double>(m_onsets[next - 1]) <= static_cast<double>(m_onsets[next]) - at)
                          ? next - 1
                          : next;
        }
        const double onset = static_cast<double>(m_onsets[nearest]);
        // Half the gap to the neighbour on the tap's side, or the one gap an
        // end onset has; a single onset takes any tap.
        double gap = 0.0;
        const bool early = at < onset;
        // With onsets 0, 1000 and 1400, a tap at 1150 is late on 1000 and gets the gap 400. A tap
        // at -300 has no onset before 0, so it falls through to the gap 1000.
        if (early && nearest > 0) {
            gap = onset - static_cast<double>(m_onsets[nearest - 1]);
        } else if (!early && nearest + 1 < m_onsets.size()) {
            gap = static_cast<double>(m_onsets[nearest + 1]) - onset;
        } else if (nearest > 0) {
            gap = onset - static_cast<double>(m_onsets[nearest - 1]);
        } else if (nearest + 1 < m_onsets.size()) {
            gap = static_cast<double>(m_onsets[nearest + 1]) - onset;
        }
        // Between two onsets the nearest one passes by construction; only taps before the first or
        // after the last can fail.
        const bool inside = m_onsets.size() == 1 || std::abs(at - onset) <= gap / 2.0;
        // A tap on a claimed onset is not offered to the next nearest one.
        if (inside && !m_taken[nearest]) {
            m_taken[nearest] = true;
            tap.hit = true;
            tap.onset = static_cast<int>(nearest);
            // At 48000 frames a second, 480 frames late gives +10 ms.
            tap.offsetMs = (at - onset) * kMsPerSecond / m_rate;
            m_offsets.push_back(tap.offsetMs);
        }
    }
    if (!tap.hit) {
        ++m_extras;
    }
    m_last = tap;
    return tap;
}

TapScore::Summary TapScore::Summarise(int64_t endFrame) const
{
    Summary summary;
    summary.extras = m_extras;
    summary.histogram.assign(static_cast<size_t>(2 * kHistogramSpanMs / kHistogramBinMs), 0);
    for (size_t i = 0; i < m_onsets.size(); ++i) {
        if (m_taken[i]) {
            // A claimed onset counts even when it lies after endFrame; an unclaimed one there is
            // neither hit nor miss.
            ++summary.hits;
        } else if (m_onsets[i] <= endFrame) {
            ++summary.misses;
        }
    }
    // Without hits the divisions below would be by zero; the histogram is already filled with
    // zeros.
    if (m_offsets.empty()) {
        return summary;
    }
    double sum = 0.0;
    for (const double offset : m_offsets) {
        sum += offset;
        if (std::abs(offset) <= 10.0) {
            summary.within10 += 1.0;
        }
        if (std::abs(offset) <= 25.0) {
            summary.within25 += 1.0;
        }
        const int bins = static_cast<int>(summary.histogram.size());
        // An offset of 12 gives 62 / 5, so bin 12; exactly +50 gives 20 and is clamped to 19, the
        // last bin.
        const int bin = std::clamp(static_cast<int>(std::floor((offset + kHistogramSpanMs) / kHistogramBinMs)), 0,
                                   bins - 1);
        ++summary.histogram[static_cast<size_t>(bin)];
    }
    const double count = static_cast<double>(m_offsets.size());
    summary.meanMs = sum / count;
    double squares = 0.0;
    for (const double offset : m_offsets) {
        squares += (offset - summary.meanMs) * (offset - summary.meanMs);
    }
    summary.deviationMs = std::sqrt(squares / count);
    // Up to here these held counts of hits.
    summary.within10 /= count;
    summary.within25 /= count;
    return summary;
}

std::string TapScore::OffsetText(double offsetMs)
{
    const long rounded = std::lround(std::abs(offsetMs));
    if (rounded == 0) {
        return "on time";
    }
    return std::to_string(rounded) + " ms " + (offsetMs > 0 ? "late" : "early");
}

std::string TapScore::SummaryText(const Summary& summary)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Hits: %d\nMissed: %d\nExtra taps: %d\nMean offset: %+.1f ms (positive: late)\n"
                  "Standard deviation: %.1f ms\nWithin 10 ms: %.0f %%\nWithin 25 ms: %.0f %%\n",
                  summary.hits, summary.misses, summary.extras, summary.meanMs, summary.deviationMs,
                  summary.within10 * 100.0, summary.within25 * 100.0);
    std::string out = text;
    out += "Offsets (ms: hits):\n";
    for (size_t bin = 0; bin < summary.histogram.size(); ++bin) {
        // Inverts the binning in Summarise: bin 12 starts at 12 * 5 - 50 = +10.
        const int from = static_cast<int>(bin) * kHistogramBinMs - kHistogramSpanMs;
        char line[64];
        std::snprintf(line, sizeof line, "%+d to %+d: %d\n", from, from + kHistogramBinMs, summary.histogram[bin]);
        out += line;
    }
    return out;
}
