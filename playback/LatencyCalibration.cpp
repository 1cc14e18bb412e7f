// SPDX-License-Identifier: MIT
#include "LatencyCalibration.h"

#include <algorithm>
#include <cmath>

namespace {

// Reduces a run of taps to one latency figure. Result gathers the offsets of the taps that hit a
// click, takes their median as the latency, and uses the median distance from it as the spread.
// Median sorts its own copy, so the caller's order survives.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

LatencyCalibration::LatencyCalibration(std::vector<int64_t> clickFrames, int rate)
    : m_score(std::move(clickFrames), rate)
{
}

bool LatencyCalibration::Result(double& latencyMs, std::string& reason) const
{
    std::vector<double> offsets;
    for (const TapScore::Tap& tap : m_offsets) {
        if (tap.hit) {
            offsets.push_back(tap.offsetMs);
        }
    }
    if (static_cast<int>(offsets.size()) < kMinTaps) {
        reason = "Only " + std::to_string(offsets.size()) + " taps fell near a click; tap along at least " +
                 std::to_string(kMinTaps) + " of them.";
        return false;
    }
    // The kMinTaps check above ensures Median gets a non-empty list; an empty one would index out
    // of range.
    const double median = Median(offsets);
    std::vector<double> distances;
    for (const double offset : offsets) {
        distances.push_back(std::abs(offset - median));
    }
    // A median again, so one wild tap barely widens it: distances 1, 2, 3, 4, 5, 6, 7 and 300 give
    // 4.5.
    const double spread = Median(distances);
    if (spread > kMaxSpreadMs) {
        reason = "The taps were too uneven to measure a latency (half of them lie more than " +
                 std::to_string(static_cast<int>(std::lround(spread))) + " ms from the middle); try again.";
        return false;
    }
    latencyMs = median;
    reason.clear();
    return true;
}
