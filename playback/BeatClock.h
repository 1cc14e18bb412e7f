// SPDX-License-Identifier: MIT
#pragma once

#include "PracticePlan.h"
#include "WheelSchedule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Keeps the onsets of a playback on the audio output's clock (frames of audio
// rendered), not on the wall clock. Every wheel steps on its own schedule; the
// clock answers the next onset of any wheel, on the output frame its schedule
// gives from the start frame, so lateness never adds up from onset to onset.
// The wall-clock timer that wakes the GUI for each onset is aimed afresh at
// every onset from the latest reading of the output clock, and the two clocks
// may run at different rates (the disk audio driver is not paced in real
// time), which the clock measures as it goes.
//
// Pure arithmetic: the caller reads both clocks and hands the readings in.
class BeatClock
{
public:
    // How far ahead of the output clock the first onset is placed at Start:
    // the block the mixer is filling and the time to issue its commands.
    static constexpr double kLookaheadSeconds = 0.030;

    // How far ahead of the output clock every later onset's commands are
    // issued. A busy desktop wakes a timer tens of milliseconds late now and
    // then; a command whose frame has already been rendered would play late,
    // so the tick is aimed well before the onset. Only responsiveness to a
    // change (Stop cancels what is queued) depends on it, never a frame.
    static constexpr double kIssueAheadSeconds = 0.100;

    // The rate of the output clock against the wall clock is only trusted
    // once both have moved for this long.
    static constexpr double kRateWindowSeconds = 0.2;

    // Until then the output clock is taken to run this much faster than the
    // wall clock (the disk driver runs up to 13 % fast), so the first ticks
    // come a little early rather than late.
    static constexpr double kUnmeasuredRate = 1.25;

    // Bounds of a believable rate (output seconds per wall second).
    static constexpr double kMinRate = 0.5;
    static constexpr double kMaxRate = 2.0;

    // Starts every wheel at its step 0, on the output frame nearest to
    // outputNow + lookahead; one beat lasts periodMs, the output runs at
    // framesPerSecond. A period or rate that is not positive, or no wheels,
    // is refused (false, nothing changes).
    bool Start(double outputNow, double wallNow, int periodMs, int framesPerSecond,
               const std::vector<WheelSchedule>& wheels);
    // The same at a tempo set in milliseconds or in BPM.
    bool Start(double outputNow, double wallNow, const Tempo& tempo, int framesPerSecond,
               const std::vector<WheelSchedule>& wheels);

    // The same with a practice plan (at the plan's rate): the count-in's
    // clicks come first, the wheels start after them on exact frames, the
    // guide click steps on every beat, and under the trainer each cycle
    // plays at its own tempo, every frame worked out from the start
    // (PracticePlan). The click and the count-in are streams after the
    // wheels: GetClickStream(), GetCountInStream() (-1 when there is none);
    // TakeOnset names them like wheels.
    bool Start(double outputNow, double wallNow, const PracticePlan& plan, const std::vector<WheelSchedule>& wheels);
    int GetClickStream() const { return m_clickStream; }
    int GetCountInStream() const { return m_countInStream; }
    const PracticePlan& GetPlan() const { return m_plan; }
    // The cycle (PracticePlan) of step `step` of stream s; the count-in's
    // are cycle -1.
    int64_t CycleOfStep(int stream, int64_t step) const;

    // A new beat of periodMs from the next onset on: that onset keeps its
    // frame, and every later one is worked out from it at the new beat, in
    // integers, as if playback had started there. False, changing nothing,
    // when not running, the period is not positive, or the trainer sets
    // the tempo.
    bool ChangePeriod(int periodMs);
    bool ChangeTempo(const Tempo& tempo);

    // Wheel w swings by swingPercent from its next turn on (at once when its
    // next step starts a turn): a step already issued keeps its frame, and
    // the steps of a turn all follow one swing. False when not running or
    // there is no such wheel.
    bool SetSwing(int wheel, int swingPercent);
    // The schedule wheel w plays now.
    const WheelSchedule& GetWheel(int wheel) const { return m_wheels[static_cast<std::size_t>(wheel)]; }

    // Forgets the onsets; GetWaitMilliseconds then answers -1.
    void Stop();

    bool IsRunning() const { return m_running; }
    // The beat in whole milliseconds (the nearest, for a tempo set in BPM).
    int GetPeriodMs() const { return m_tempo.GetMilliseconds(); }
    const Tempo& GetTempo() const { return m_tempo; }
    // The beat in seconds.
    double GetPeriod() const;
    int GetFramesPerSecond() const { return m_framesPerSecond; }
    int64_t GetStartFrame() const { return m_startFrame; }
    int GetWheelCount() const { return m_wheelCount; }

    // Onsets taken since Start; an onset on which several wheels sound
    // counts once. With one step a beat on every wheel, the beat to come.
    long GetNextOnset() const { return m_nextOnset; }
    // The next step wheel w sounds (its steps counted from the start).
    int64_t GetNextStep(int wheel) const;

    // Output frame of the next onset of any wheel.
    int64_t GetNextFrame() const;
    // Takes the next onset: answers its frame and puts the wheels that sound
    // on it into `wheels`, in wheel order; each of them moves on one step.
    int64_t TakeOnset(std::vector<int>& wheels);
    // The cycle (PracticePlan) of the onset last taken: -1 in the count-in.
    int64_t GetLastCycle() const { return m_lastCycle; }

    // Beats played at an output time since the wheels' first onset (0
    // before it); 0 when not running.
    double BeatsAt(double outputSeconds) const;
    // The same, negative in the count-in (from -K up to 0).
    double BeatsFromWheelStartAt(double outputSeconds) const;

    // Output seconds of an output frame.
    double TimeOfFrame(int64_t frame) const;

    // Wall milliseconds from wallNow until the output clock is expected to
    // reach the next onset's time minus kIssueAheadSeconds, rounded down so the
    // timer never wakes late because of rounding; 0 when that moment has
    // passed; at most the largest int (a beat of weeks). outputNow and
    // wallNow are readings taken together. -1 when not running.
    int GetWaitMilliseconds(double outputNow, double wallNow);

    // Output seconds per wall second as measured so far (kUnmeasuredRate
    // until measured).
    double GetRate() const;

private:
    void Observe(double outputNow, double wallNow);
    int64_t FrameOfStep(int wheel, int64_t step) const;
    // Wheels, then the click and the count-in.
    int StreamCount() const { return static_cast<int>(m_wheels.size()); }
    // True while stream s has steps to take.
    bool HasStepsLeft(int stream) const;
    // Beat of a stream's step from the wheels' beat 0, over the schedule's
    // beat denominator.
    int64_t StreamBeatNumerator(int stream, int64_t step) const;
    void ApplySwingAtTurnStart(int wheel);

    bool m_running = false;
    Tempo m_tempo;
    int m_framesPerSecond = 0;
    int64_t m_startFrame = 0;
    // The onsets are worked out from the last tempo change (the start at
    // first): its frame, and its beat from the start as num / den.
    int64_t m_segmentFrame = 0;
    int64_t m_segmentBeatNum = 0;
    int64_t m_segmentBeatDen = 1;
    long m_nextOnset = 0;
    // The wheels' schedules followed by the click's and the count-in's, and
    // the beat each stream starts on.
    std::vector<WheelSchedule> m_wheels;
    std::vector<int64_t> m_firstBeats;
    // The steps a stream takes in all; -1: no end (the count-in has one).
    std::vector<int64_t> m_stepLimits;
    int m_wheelCount = 0;
    int m_clickStream = -1;
    int m_countInStream = -1;
    PracticePlan m_plan;
    int64_t m_lastCycle = -1;
    std::vector<int64_t> m_nextSteps;
    // The swing each wheel takes at its next turn.
    std::vector<int> m_nextSwings;

    // The output clock may not run yet when playback starts; the rate is
    // measured from the first reading after it has moved.
    double m_startOutput = 0.0;
    bool m_anchored = false;
    double m_anchorOutput = 0.0;
    double m_anchorWall = 0.0;
    double m_lastOutput = 0.0;
    double m_lastWall = 0.0;
};
