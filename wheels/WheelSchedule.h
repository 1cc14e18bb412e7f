#pragma once

#include <cstdint>

// When the steps of one wheel sound: its N slots spread evenly over a turn of
// T beats, turn after turn. Step s, counted from the start (turn s / N, step
// s % N of that turn), sounds at beat s·T/N. With T = N every step takes one
// beat; other turn lengths make true polyrhythms (3 steps in 4 beats).
//
// Output frames are worked out for each step from the start, in integers, and
// rounded once to the nearest frame (halves up): a beat of 333 ms is not a
// whole number of frames, and adding up rounded periods would drift.
class WheelSchedule
{
public:
    // One step in one beat.
    WheelSchedule() = default;
    // Counts below 1 are taken as 1.
    WheelSchedule(int slotCount, int turnBeats);

    int GetSlotCount() const { return m_slotCount; }
    int GetTurnBeats() const { return m_turnBeats; }

    // The beat of step s from the start is BeatNumerator(s) / GetSlotCount().
    int64_t BeatNumerator(int64_t step) const { return step * m_turnBeats; }

    // Output frame of step s when step 0 sounds at startFrame, one beat lasts
    // periodMs milliseconds and the output runs at rate frames a second:
    // startFrame + s·T·periodMs·rate / (N·1000), rounded half up.
    int64_t OnsetFrame(int64_t startFrame, int64_t step, int periodMs, int rate) const;

    // Seconds of one turn at a beat of periodMs milliseconds.
    double TurnSeconds(int periodMs) const;

    // num / den rounded to the nearest integer, halves up; num >= 0, den > 0.
    static int64_t RoundHalfUp(int64_t num, int64_t den);

private:
    int m_slotCount = 1;
    int m_turnBeats = 1;
};
