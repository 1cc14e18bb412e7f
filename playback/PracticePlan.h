// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "Tempo.h"
#include "WheelSchedule.h"

#include <cstdint>
#include <vector>

// What the practice settings of a rhythm make of one run, as arithmetic the
// beat clock, the transport and the offline render share: the count-in
// before the wheels, the guide click, the tempo of every cycle under the
// trainer, the drill's silent cycles, and the output frame of any beat.
//
// Beats are counted from the wheels' first onset (beat 0); the count-in
// takes the K beats before it (-K to -1). A cycle is the wheels lining up
// once: the least common multiple C of their turn lengths in beats, so
// cycle k runs from beat k·C. The count-in plays at the tempo of cycle 0.
//
// Frames are counted from the first onset of the run (the count-in's first
// click, or the wheels' first onset without one). The frame of a beat is the
// exact sum of the durations before it, each cycle at its own tempo, kept as
// a fraction and rounded once, so no rounding is carried from one tempo to
// the next.
class PracticePlan
{
public:
    // A fraction of a frame count, exact.
    struct Frames
    {
        __extension__ __int128 num = 0;
        __extension__ __int128 den = 1;
    };

    // Nothing to practise: no count-in, no click, one tempo, no drill.
    PracticePlan() = default;
    // The settings of a rhythm playing its wheels at `tempo`, the output at
    // `rate` frames a second; withCountIn false leaves the count-in out (an
    // export asks for it).
    PracticePlan(const PracticeSettings& settings, const std::vector<WheelSchedule>& wheels, const Tempo& tempo,
                 int rate, bool withCountIn);

    int GetRate() const { return m_rate; }
    int64_t GetCycleBeats() const { return m_cycleBeats; }
    int64_t GetCountInBeats() const { return m_countInBeats; }
    int64_t GetCountInBarBeats() const { return m_countInBarBeats; }
    ClickLevel GetClick() const { return m_click; }
    bool HasTrainer() const { return m_trainer; }
    bool HasDrill() const { return m_drill; }

    // The cycle beat num / den lies in (num >= -K·den): floor(beat / C);
    // the count-in is cycle -1.
    int64_t CycleOfBeat(int64_t num, int64_t den) const;
    // The tempo of cycle k (the count-in's: cycle 0's): the rhythm's, or
    // under the trainer from + k / every · step towards `to`, holding there.
    Tempo TempoOfCycle(int64_t cycle) const;
    // Under the drill: wheel w sounds nothing in cycle k.
    bool IsWheelSilent(int wheel, int64_t cycle) const;
    // Under the drill, cycle k is one of the silent ones.
    bool IsSilentCycle(int64_t cycle) const;
    // The guide click sounds nothing in cycle k (off, or a silent cycle of a
    // drill that silences the click too).
    bool IsClickSilent(int64_t cycle) const;

    // Frames from the run's first onset to beat num / den, exact, and
    // rounded once (halves up).
    Frames ExactFramesOfBeat(int64_t num, int64_t den) const;
    int64_t FrameOfBeat(int64_t num, int64_t den) const;
    // The beat (from the wheels' beat 0, negative in the count-in) at a
    // number of frames from the run's first onset.
    double BeatAtFrames(double frames) const;

private:
    // Frames before cycle k starts, from the wheels' beat 0.
    const Frames& CycleStart(int64_t cycle) const;
    // The cycle from which the trainer holds its last tempo.
    int64_t HoldCycle() const;

    int m_rate = 0;
    Tempo m_tempo;
    int64_t m_cycleBeats = 1;
    int64_t m_countInBeats = 0;
    int64_t m_countInBarBeats = 0;
    ClickLevel m_click = ClickLevel::kOff;
    bool m_trainer = false;
    int m_from = 0;
    int m_to = 0;
    int m_step = 0;
    int m_every = 1;
    bool m_drill = false;
    int m_sounding = 1;
    int m_silent = 1;
    std::vector<int> m_drillWheels;
    bool m_drillClick = true;
    // Frames of the count-in, and the start of every cycle up to where the
    // tempo holds, worked out as they are first asked for.
    Frames m_countInFrames;
    mutable std::vector<Frames> m_cycleStarts;
};
