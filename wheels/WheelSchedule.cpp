// SPDX-License-Identifier: MIT
#include "WheelSchedule.h"

#include "SlotLimits.h"

#include <algorithm>

namespace {

// Places steps in time with exact fractions: BeatNumerator over BeatDenominator gives a step's
// beat, and OnsetFrame scales it by the tempo's own fraction and rounds once at the end. SoundsAt
// cross-multiplies such fractions, so rounding cannot hide or invent a match. The constructor's
// clamping keeps both counts at 1 or more, so neither can make a divisor zero.
constexpr int64_t kMillisecondsPerSecond = 1000;

__extension__ typedef __int128 Wide;

} // namespace

WheelSchedule::WheelSchedule(int slotCount, int turnBeats, int swingPercent)
    : m_slotCount(std::max(slotCount, 1))
    , m_turnBeats(std::max(turnBeats, 1))
    , m_swing(std::clamp(swingPercent, kMinSwing, kMaxSwing))
{
}

WheelSchedule WheelSchedule::WithSwing(int swingPercent) const
{
    return WheelSchedule(m_slotCount, m_turnBeats, swingPercent);
}

bool WheelSchedule::IsSwungStep(int64_t step) const
{
    // The slot within the turn decides, not the step: with 3 slots, step 3 is slot 0 and stays
    // unswung.
    return m_swing > 0 && step >= 0 && (step % m_slotCount) % 2 == 1;
}

int64_t WheelSchedule::BeatNumerator(int64_t step) const
{
    // With 4 slots in 4 beats and swing 50, step 1 gives 4·(100 + 50) = 600, over 400: beat 1.5.
    return m_turnBeats * (kSwingScale * step + (IsSwungStep(step) ? m_swing : 0));
}

bool WheelSchedule::SoundsAt(int64_t num, int64_t den) const
{
    if (num < 0 || den <= 0) {
        return false;
    }
    // Unswung, the step at that beat would be num·N / (den·T); a swung step
    // sounds less than a slot after its place, so it is that one or the one
    // before.
    const int64_t even = num * m_slotCount / (den * m_turnBeats);
    for (int64_t step = std::max<int64_t>(even - 1, 0); step <= even; ++step) {
        if (BeatNumerator(step) * den == num * BeatDenominator()) {
            return true;
        }
    }
    return false;
}

int64_t WheelSchedule::RoundHalfUp(int64_t num, int64_t den)
{
    // Adds one half before the truncating division: 5 / 2 becomes (10 + 2) / 4 = 3.
    return (2 * num + den) / (2 * den);
}

int64_t WheelSchedule::ScaleRoundHalfUp(int64_t a, int64_t b, int64_t den)
{
    // Widened before multiplying; casting the finished product would be too late.
    const Wide num = static_cast<Wide>(a) * b;
    return static_cast<int64_t>((2 * num + den) / (2 * static_cast<Wide>(den)));
}

int64_t WheelSchedule::OnsetFrame(int64_t startFrame, int64_t step, int periodMs, int rate) const
{
    return OnsetFrame(startFrame, step, Tempo::FromMilliseconds(periodMs), rate);
}

int64_t WheelSchedule::OnsetFrame(int64_t startFrame, int64_t step, const Tempo& tempo, int rate) const
{
    const int64_t framesPerBeatScaled = tempo.SecondsNumerator() * rate;
    return startFrame +
           ScaleRoundHalfUp(BeatNumerator(step), framesPerBeatScaled, BeatDenominator() * tempo.SecondsDenominator());
}

double WheelSchedule::TurnSeconds(int periodMs) const
{
    return static_cast<double>(m_turnBeats) * periodMs / kMillisecondsPerSecond;
}

double WheelSchedule::TurnSeconds(const Tempo& tempo) const
{
    return static_cast<double>(m_turnBeats) * tempo.GetBeatSeconds();
}
