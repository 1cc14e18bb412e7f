// SPDX-License-Identifier: MIT
#pragma once

#include "Tempo.h"

#include <cstdint>

// When the steps of one wheel sound: its N slots spread evenly over a turn of
// T beats, turn after turn. Step s, counted from the start (turn s / N, step
// s % N of that turn), sounds at beat s·T/N. With T = N every step takes one
// beat; other turn lengths make true polyrhythms (3 steps in 4 beats).
//
// Swing delays the steps that fall on slots 1, 3, 5… of their turn by a share
// of a slot (0 to 75 %): such a step sounds at beat (s + share)·T/N. A turn
// still starts on slot 0, so swing never moves where wheels line up.
//
// Output frames are worked out for each step from the start, in integers, and
// rounded once to the nearest frame (halves up): a beat of 333 ms is not a
// whole number of frames, and adding up rounded periods would drift.
class WheelSchedule
{
public:
    // The swing is counted in hundredths of a slot.
    static constexpr int64_t kSwingScale = 100;

    // One step in one beat.
    WheelSchedule() = default;
    // Counts below 1 are taken as 1, a swing outside 0..75 as the nearest end.
    WheelSchedule(int slotCount, int turnBeats, int swingPercent = 0);

    int GetSlotCount() const { return m_slotCount; }
    int GetTurnBeats() const { return m_turnBeats; }
    int GetSwing() const { return m_swing; }
    // The same wheel with another swing.
    WheelSchedule WithSwing(int swingPercent) const;

    // True when step s falls on slot 1, 3, 5… of its turn and swing is on.
    bool IsSwungStep(int64_t step) const;

    // The beat of step s from the start is BeatNumerator(s) / BeatDenominator():
    // T·(100·s + swing on a swung step) / (100·N).
    int64_t BeatNumerator(int64_t step) const;
    int64_t BeatDenominator() const { return m_slotCount * kSwingScale; }

    // True when one of the wheel's steps (at or after the start) sounds at
    // beat num / den exactly; num >= 0, den > 0.
    bool SoundsAt(int64_t num, int64_t den) const;

    // Output frame of step s when step 0 sounds at startFrame, one beat lasts
    // periodMs milliseconds and the output runs at rate frames a second:
    // startFrame + beat(s)·periodMs·rate / 1000, rounded half up.
    int64_t OnsetFrame(int64_t startFrame, int64_t step, int periodMs, int rate) const;
    // The same at any tempo: startFrame + beat(s)·(beat seconds)·rate, from
    // the tempo's exact fraction, rounded once.
    int64_t OnsetFrame(int64_t startFrame, int64_t step, const Tempo& tempo, int rate) const;

    // Seconds of one turn at a beat of periodMs milliseconds.
    double TurnSeconds(int periodMs) const;
    double TurnSeconds(const Tempo& tempo) const;

    // num / den rounded to the nearest integer, halves up; num >= 0, den > 0.
    static int64_t RoundHalfUp(int64_t num, int64_t den);
    // a·b / den rounded the same way, the product taken in 128 bits: hours
    // of steps after a tempo change reach past 64 bits before the division.
    static int64_t ScaleRoundHalfUp(int64_t a, int64_t b, int64_t den);

private:
    int m_slotCount = 1;
    int m_turnBeats = 1;
    int m_swing = 0;
};
