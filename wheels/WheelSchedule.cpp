#include "WheelSchedule.h"

#include <algorithm>

namespace {

constexpr int64_t kMillisecondsPerSecond = 1000;

} // namespace

WheelSchedule::WheelSchedule(int slotCount, int turnBeats)
    : m_slotCount(std::max(slotCount, 1))
    , m_turnBeats(std::max(turnBeats, 1))
{
}

int64_t WheelSchedule::RoundHalfUp(int64_t num, int64_t den)
{
    return (2 * num + den) / (2 * den);
}

int64_t WheelSchedule::OnsetFrame(int64_t startFrame, int64_t step, int periodMs, int rate) const
{
    // Step 1 000 000 of a 16-beat turn at 2 s a beat and 48 kHz is about
    // 1.5e15 before the division: far inside 64 bits for any playing time.
    const int64_t num = BeatNumerator(step) * periodMs * rate;
    const int64_t den = static_cast<int64_t>(m_slotCount) * kMillisecondsPerSecond;
    return startFrame + RoundHalfUp(num, den);
}

double WheelSchedule::TurnSeconds(int periodMs) const
{
    return static_cast<double>(m_turnBeats) * periodMs / kMillisecondsPerSecond;
}
