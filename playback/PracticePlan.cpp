// SPDX-License-Identifier: MIT
#include "PracticePlan.h"

#include "PolySchedule.h"

#include <algorithm>
#include <cmath>

namespace
{

// Maps beats to output frames and back for one run, across count-in, tempo trainer and drill. The
// constructor fixes the cycle length and the count-in, TempoOfCycle gives each cycle its tempo,
// and CycleStart adds up cycle lengths on demand. ExactFramesOfBeat builds on these with reduced
// 128-bit fractions, and FrameOfBeat rounds only its final sum. BeatAtFrames goes the other way in
// doubles.
__extension__ typedef __int128 Wide;

Wide Gcd(Wide a, Wide b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

PracticePlan::Frames Reduced(Wide num, Wide den)
{
    // A zero numerator makes the divisor den itself, so zero is stored as 0/1.
    const Wide divisor = Gcd(num, den);
    PracticePlan::Frames frames;
    frames.num = divisor > 1 ? num / divisor : num;
    frames.den = divisor > 1 ? den / divisor : den;
    return frames;
}

PracticePlan::Frames Sum(const PracticePlan::Frames& a, const PracticePlan::Frames& b)
{
    // Uses the least common denominator to keep the products small: 1/4 + 1/6 has divisor 2 and
    // den 12, giving 5/12.
    const Wide divisor = Gcd(a.den, b.den);
    const Wide den = a.den / divisor * b.den;
    return Reduced(a.num * (den / a.den) + b.num * (den / b.den), den);
}

// num / den beats at `tempo`, in frames at `rate`.
PracticePlan::Frames FramesOfBeats(Wide num, Wide den, const Tempo& tempo, int rate)
{
    return Reduced(num * tempo.SecondsNumerator() * rate, den * tempo.SecondsDenominator());
}

// Floor of num / den for den > 0.
int64_t FloorDiv(int64_t num, int64_t den)
{
    // Division truncates toward zero, so negatives with a remainder go one lower: -1/4 gives -1,
    // not 0.
    const int64_t q = num / den;
    return (num % den != 0 && num < 0) ? q - 1 : q;
}

} // namespace

PracticePlan::PracticePlan(const PracticeSettings& settings, const std::vector<WheelSchedule>& wheels,
                           const Tempo& tempo, int rate, bool withCountIn)
    : m_rate(rate)
    , m_tempo(tempo)
    , m_click(settings.m_click)
    , m_trainer(settings.m_trainer)
    , m_from(settings.m_trainerFrom)
    , m_to(settings.m_trainerTo)
    , m_step(std::max(settings.m_trainerStep, 1))
    , m_every(std::max(settings.m_trainerEvery, 1))
    , m_drill(settings.m_drill)
    , m_sounding(std::max(settings.m_drillSounding, 1))
    , m_silent(std::max(settings.m_drillSilent, 1))
    , m_drillWheels(settings.m_drillWheels)
    , m_drillClick(settings.m_drillClick)
{
    // At least 1, because CycleOfBeat divides by it.
    m_cycleBeats = std::max<int64_t>(PolySchedule(wheels).LineUpBeats(), 1);
    const int firstTurn = wheels.empty() ? 1 : wheels.front().GetTurnBeats();
    m_countInBarBeats = settings.m_countInBeats > 0 ? settings.m_countInBeats : firstTurn;
    m_countInBeats = withCountIn ? settings.m_countInBars * m_countInBarBeats : 0;
    // TempoOfCycle reads the trainer members, which the initializer list has already set.
    m_countInFrames = FramesOfBeats(m_countInBeats, 1, TempoOfCycle(0), m_rate);
}

int64_t PracticePlan::CycleOfBeat(int64_t num, int64_t den) const
{
    if (num < 0) {
        return -1;
    }
    // With cycles of 12 beats, beat 25/2 gives 25 / 24, cycle 1.
    return FloorDiv(num, den * m_cycleBeats);
}

Tempo PracticePlan::TempoOfCycle(int64_t cycle) const
{
    if (!m_trainer) {
        return m_tempo;
    }
    // From 8000 to 9000 by 400 every 4 cycles, cycle 9 has made 2 steps and plays 8800. The
    // count-in's -1 is raised to cycle 0.
    const int64_t steps = std::max<int64_t>(cycle, 0) / m_every;
    const int64_t span = std::abs(static_cast<int64_t>(m_to) - m_from);
    const int64_t moved = std::min(steps * m_step, span);
    const int64_t hundredths = m_to >= m_from ? m_from + moved : m_from - moved;
    return Tempo::FromHundredthsBpm(static_cast<int>(hundredths));
}

int64_t PracticePlan::HoldCycle() const
{
    if (!m_trainer) {
        return 0;
    }
    // Rounds up so that a shorter last step counts: a span of 1000 by 400 takes 3 steps, which at
    // 4 cycles each holds from cycle 12.
    const int64_t span = std::abs(static_cast<int64_t>(m_to) - m_from);
    // The steps until the span is covered, each `every` cycles long.
    return (span + m_step - 1) / m_step * m_every;
}

bool PracticePlan::IsSilentCycle(int64_t cycle) const
{
    // With 3 sounding and 1 silent, cycles 3, 7 and 11 are silent; the count-in's -1 is not.
    return m_drill && cycle >= 0 && cycle % (m_sounding + m_silent) >= m_sounding;
}

bool PracticePlan::IsWheelSilent(int wheel, int64_t cycle) const
{
    if (!IsSilentCycle(cycle)) {
        return false;
    }
    return m_drillWheels.empty() ||
           std::find(m_drillWheels.begin(), m_drillWheels.end(), wheel) != m_drillWheels.end();
}

bool PracticePlan::IsClickSilent(int64_t cycle) const
{
    return m_click == ClickLevel::kOff || (!m_drillClick && IsSilentCycle(cycle));
}

// Needs a cycle of 0 or more. Even a const call can grow the list, which may invalidate references
// returned earlier.
const PracticePlan::Frames& PracticePlan::CycleStart(int64_t cycle) const
{
    if (m_cycleStarts.empty()) {
        m_cycleStarts.push_back(Frames());
    }
    // Past the hold the cycles all last the same: only the ones before it
    // are kept.
    const int64_t last = std::min(cycle, HoldCycle());
    while (static_cast<int64_t>(m_cycleStarts.size()) <= last) {
        // The last entry is the start of cycle k, so adding the length of k gives the start of k +
        // 1.
        const int64_t k = static_cast<int64_t>(m_cycleStarts.size()) - 1;
        m_cycleStarts.push_back(Sum(m_cycleStarts.back(), FramesOfBeats(m_cycleBeats, 1, TempoOfCycle(k), m_rate)));
    }
    return m_cycleStarts[static_cast<size_t>(last)];
}

PracticePlan::Frames PracticePlan::ExactFramesOfBeat(int64_t num, int64_t den) const
{
    if (num < 0) {
        // In the count-in, at the tempo of the first cycle.
        return Sum(m_countInFrames, FramesOfBeats(num, den, TempoOfCycle(0), m_rate));
    }
    const int64_t cycle = CycleOfBeat(num, den);
    // Beyond the hold the offset simply spans several cycles: without a trainer, in cycles of 4,
    // beat 10 counts 10 beats from cycle 0.
    const int64_t known = std::min(cycle, HoldCycle());
    const Frames& start = CycleStart(known);
    // Beats from the start of the last cycle kept: num/den - known·C.
    const Wide into = static_cast<Wide>(num) - static_cast<Wide>(known) * m_cycleBeats * den;
    return Sum(Sum(m_countInFrames, start), FramesOfBeats(into, den, TempoOfCycle(known), m_rate));
}

int64_t PracticePlan::FrameOfBeat(int64_t num, int64_t den) const
{
    const Frames frames = ExactFramesOfBeat(num, den);
    if (frames.num <= 0) {
        return 0;
    }
    // Adds half before dividing: 5/2 becomes 12 / 4 = 3.
    return static_cast<int64_t>((2 * frames.num + frames.den) / (2 * frames.den));
}

double PracticePlan::BeatAtFrames(double frames) const
{
    const auto toDouble = [](const Frames& f) {
        return static_cast<double>(f.num) / static_cast<double>(f.den);
    };
    const auto framesPerBeat = [this](int64_t cycle) {
        return TempoOfCycle(cycle).GetBeatSeconds() * m_rate;
    };
    const double countIn = toDouble(m_countInFrames);
    if (frames < countIn) {
        return (frames - countIn) / framesPerBeat(0);
    }
    const double into = frames - countIn;
    // The cycles before the hold are few; past it every cycle is alike.
    int64_t cycle = 0;
    const int64_t hold = HoldCycle();
    // Stops at the hold cycle, whose tempo then covers whatever frames remain.
    while (cycle < hold && toDouble(CycleStart(cycle + 1)) <= into) {
        ++cycle;
    }
    return static_cast<double>(cycle * m_cycleBeats) + (into - toDouble(CycleStart(cycle))) / framesPerBeat(cycle);
}
