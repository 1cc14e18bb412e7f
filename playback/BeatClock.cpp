// SPDX-License-Identifier: MIT
#include "BeatClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

bool BeatClock::Start(double outputNow, double wallNow, int periodMs, int framesPerSecond,
                      const std::vector<WheelSchedule>& wheels)
{
    return Start(outputNow, wallNow, Tempo::FromMilliseconds(periodMs), framesPerSecond, wheels);
}

bool BeatClock::Start(double outputNow, double wallNow, const Tempo& tempo, int framesPerSecond,
                      const std::vector<WheelSchedule>& wheels)
{
    return Start(outputNow, wallNow, PracticePlan(PracticeSettings(), wheels, tempo, framesPerSecond, false), wheels);
}

bool BeatClock::Start(double outputNow, double wallNow, const PracticePlan& plan,
                      const std::vector<WheelSchedule>& wheels)
{
    const Tempo tempo = plan.TempoOfCycle(0);
    const int framesPerSecond = plan.GetRate();
    if (!tempo.IsPlayable() || framesPerSecond <= 0 || wheels.empty()) {
        return false;
    }
    m_plan = plan;
    m_wheelCount = static_cast<int>(wheels.size());
    std::vector<WheelSchedule> streams = wheels;
    m_firstBeats.assign(wheels.size(), 0);
    m_stepLimits.assign(wheels.size(), -1);
    m_clickStream = -1;
    m_countInStream = -1;
    const int64_t cycle = plan.GetCycleBeats();
    if (plan.GetClick() != ClickLevel::kOff) {
        // One step a beat, a turn a cycle: step 0 of each turn is the accent.
        m_clickStream = static_cast<int>(streams.size());
        streams.emplace_back(static_cast<int>(cycle), static_cast<int>(cycle));
        m_firstBeats.push_back(0);
        m_stepLimits.push_back(-1);
    }
    if (plan.GetCountInBeats() > 0) {
        m_countInStream = static_cast<int>(streams.size());
        const int beats = static_cast<int>(plan.GetCountInBeats());
        streams.emplace_back(beats, beats);
        m_firstBeats.push_back(-plan.GetCountInBeats());
        // One turn, ending where the wheels start.
        m_stepLimits.push_back(beats);
    }
    m_running = true;
    m_tempo = tempo;
    m_framesPerSecond = framesPerSecond;
    // A whole frame, so that every onset after it is computed in integers.
    m_startFrame = std::llround((outputNow + kLookaheadSeconds) * framesPerSecond);
    m_segmentFrame = m_startFrame;
    // The first onset is the count-in's first click when there is one.
    m_segmentBeatNum = -plan.GetCountInBeats();
    m_segmentBeatDen = 1;
    m_nextOnset = 0;
    m_wheels = streams;
    m_nextSteps.assign(streams.size(), 0);
    m_nextSwings.clear();
    for (const WheelSchedule& wheel : streams) {
        m_nextSwings.push_back(wheel.GetSwing());
    }
    m_startOutput = outputNow;
    m_anchored = false;
    m_anchorOutput = outputNow;
    m_anchorWall = wallNow;
    m_lastOutput = outputNow;
    m_lastWall = wallNow;
    return true;
}

void BeatClock::Stop()
{
    m_running = false;
}

double BeatClock::GetPeriod() const
{
    return m_tempo.GetBeatSeconds();
}

int64_t BeatClock::GetNextStep(int wheel) const
{
    if (wheel < 0 || wheel >= GetWheelCount()) {
        return -1;
    }
    return m_nextSteps[static_cast<size_t>(wheel)];
}

bool BeatClock::HasStepsLeft(int stream) const
{
    const int64_t limit = m_stepLimits[static_cast<size_t>(stream)];
    return limit < 0 || m_nextSteps[static_cast<size_t>(stream)] < limit;
}

int64_t BeatClock::StreamBeatNumerator(int stream, int64_t step) const
{
    const WheelSchedule& schedule = m_wheels[static_cast<size_t>(stream)];
    return m_firstBeats[static_cast<size_t>(stream)] * schedule.BeatDenominator() + schedule.BeatNumerator(step);
}

int64_t BeatClock::CycleOfStep(int stream, int64_t step) const
{
    if (stream < 0 || stream >= StreamCount()) {
        return -1;
    }
    return m_plan.CycleOfBeat(StreamBeatNumerator(stream, step), m_wheels[static_cast<size_t>(stream)].BeatDenominator());
}

int64_t BeatClock::FrameOfStep(int wheel, int64_t step) const
{
    const WheelSchedule& schedule = m_wheels[static_cast<size_t>(wheel)];
    if (m_plan.HasTrainer()) {
        // Every cycle at its own tempo, summed exactly from the start.
        return m_startFrame + m_plan.FrameOfBeat(StreamBeatNumerator(wheel, step), schedule.BeatDenominator());
    }
    // Beats from the tempo change (or the start) to step s: beat(s) −
    // num/den, over D·den (D the schedule's beat denominator); a beat lasts
    // the tempo's fraction of a second.
    const int64_t scale = schedule.BeatDenominator();
    const int64_t beats = StreamBeatNumerator(wheel, step) * m_segmentBeatDen - m_segmentBeatNum * scale;
    const int64_t den = scale * m_segmentBeatDen * m_tempo.SecondsDenominator();
    // Steps before the change are never asked for; a negative count would
    // round the wrong way, so it is kept at the change.
    if (beats <= 0) {
        return m_segmentFrame;
    }
    return m_segmentFrame +
           WheelSchedule::ScaleRoundHalfUp(beats, m_tempo.SecondsNumerator() * m_framesPerSecond, den);
}

bool BeatClock::ChangePeriod(int periodMs)
{
    return ChangeTempo(Tempo::FromMilliseconds(periodMs));
}

bool BeatClock::ChangeTempo(const Tempo& tempo)
{
    if (!m_running || !tempo.IsPlayable() || m_plan.HasTrainer()) {
        return false;
    }
    if (tempo == m_tempo) {
        return true;
    }
    // The next onset becomes the new segment's start: its beat is the
    // smallest beat over the wheels' next steps, kept as an exact fraction.
    const int64_t frame = GetNextFrame();
    int64_t num = 0;
    int64_t den = 1;
    bool found = false;
    for (int wheel = 0; wheel < StreamCount(); ++wheel) {
        const WheelSchedule& schedule = m_wheels[static_cast<size_t>(wheel)];
        const int64_t step = m_nextSteps[static_cast<size_t>(wheel)];
        if (!HasStepsLeft(wheel) || FrameOfStep(wheel, step) != frame) {
            continue;
        }
        const int64_t n = StreamBeatNumerator(wheel, step);
        const int64_t d = schedule.BeatDenominator();
        if (!found || n * den < num * d) {
            num = n;
            den = d;
            found = true;
        }
    }
    const int64_t divisor = std::gcd(num, den);
    m_segmentFrame = frame;
    m_segmentBeatNum = divisor > 0 ? num / divisor : 0;
    m_segmentBeatDen = divisor > 0 ? den / divisor : 1;
    m_tempo = tempo;
    return true;
}

bool BeatClock::SetSwing(int wheel, int swingPercent)
{
    if (!m_running || wheel < 0 || wheel >= GetWheelCount()) {
        return false;
    }
    m_nextSwings[static_cast<size_t>(wheel)] = swingPercent;
    ApplySwingAtTurnStart(wheel);
    return true;
}

void BeatClock::ApplySwingAtTurnStart(int wheel)
{
    WheelSchedule& schedule = m_wheels[static_cast<size_t>(wheel)];
    const int swing = m_nextSwings[static_cast<size_t>(wheel)];
    // Only before slot 0 of a turn: every step still to come in that turn
    // moves together, and none that was issued already.
    if (m_nextSteps[static_cast<size_t>(wheel)] % schedule.GetSlotCount() == 0 && swing != schedule.GetSwing()) {
        schedule = schedule.WithSwing(swing);
    }
}

int64_t BeatClock::GetNextFrame() const
{
    if (m_wheels.empty()) {
        return m_startFrame;
    }
    int64_t next = std::numeric_limits<int64_t>::max();
    for (int wheel = 0; wheel < StreamCount(); ++wheel) {
        if (!HasStepsLeft(wheel)) {
            continue;
        }
        next = std::min(next, FrameOfStep(wheel, m_nextSteps[static_cast<size_t>(wheel)]));
    }
    return next;
}

int64_t BeatClock::TakeOnset(std::vector<int>& wheels)
{
    wheels.clear();
    const int64_t frame = GetNextFrame();
    bool first = true;
    for (int wheel = 0; wheel < StreamCount(); ++wheel) {
        int64_t& step = m_nextSteps[static_cast<size_t>(wheel)];
        if (HasStepsLeft(wheel) && FrameOfStep(wheel, step) == frame) {
            const int64_t cycle = CycleOfStep(wheel, step);
            m_lastCycle = first ? cycle : std::min(m_lastCycle, cycle);
            first = false;
            wheels.push_back(wheel);
            ++step;
            ApplySwingAtTurnStart(wheel);
        }
    }
    ++m_nextOnset;
    return frame;
}

double BeatClock::BeatsAt(double outputSeconds) const
{
    return std::max(BeatsFromWheelStartAt(outputSeconds), 0.0);
}

double BeatClock::BeatsFromWheelStartAt(double outputSeconds) const
{
    if (!m_running || !m_tempo.IsPlayable()) {
        return 0.0;
    }
    if (m_plan.HasTrainer()) {
        return m_plan.BeatAtFrames(outputSeconds * m_framesPerSecond - static_cast<double>(m_startFrame));
    }
    const double segmentBeat = static_cast<double>(m_segmentBeatNum) / static_cast<double>(m_segmentBeatDen);
    const double seconds = outputSeconds - TimeOfFrame(m_segmentFrame);
    return std::max(segmentBeat + seconds / GetPeriod(), static_cast<double>(-m_plan.GetCountInBeats()));
}

double BeatClock::TimeOfFrame(int64_t frame) const
{
    return m_framesPerSecond > 0 ? static_cast<double>(frame) / m_framesPerSecond : 0.0;
}

void BeatClock::Observe(double outputNow, double wallNow)
{
    if (!m_anchored && outputNow > m_startOutput) {
        // The first reading after the output clock started to move: the rate
        // is measured from here on, so a device that opened late does not
        // make its clock look slow.
        m_anchored = true;
        m_anchorOutput = outputNow;
        m_anchorWall = wallNow;
    }
    m_lastOutput = outputNow;
    m_lastWall = wallNow;
}

double BeatClock::GetRate() const
{
    if (!m_anchored) {
        return kUnmeasuredRate;
    }
    const double wall = m_lastWall - m_anchorWall;
    if (wall < kRateWindowSeconds) {
        return kUnmeasuredRate;
    }
    const double rate = (m_lastOutput - m_anchorOutput) / wall;
    return std::clamp(rate, kMinRate, kMaxRate);
}

int BeatClock::GetWaitMilliseconds(double outputNow, double wallNow)
{
    if (!m_running) {
        return -1;
    }
    Observe(outputNow, wallNow);
    const double remainingOutput = TimeOfFrame(GetNextFrame()) - kIssueAheadSeconds - outputNow;
    if (remainingOutput <= 0.0) {
        return 0;
    }
    const double wallMs = remainingOutput / GetRate() * 1000.0;
    // A beat of weeks waits in steps a timer can count.
    return static_cast<int>(std::min(std::floor(wallMs), static_cast<double>(std::numeric_limits<int>::max())));
}
