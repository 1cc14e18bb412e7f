// SPDX-License-Identifier: MIT
#pragma once

#include "Tempo.h"
#include "WheelSchedule.h"

#include <string>
#include <utility>
#include <vector>

// The wheels of a rhythm played together, each on its own WheelSchedule from
// the same start: where they line up again, which steps of one wheel sound
// together with a step of another, and how many turns each wheel needs so that
// all of them end together.
class PolySchedule
{
public:
    PolySchedule() = default;
    explicit PolySchedule(std::vector<WheelSchedule> wheels);

    const std::vector<WheelSchedule>& GetWheels() const { return m_wheels; }

    // Beats from the start until every wheel begins a turn on the same beat
    // again: the least common multiple of the turn lengths (0 without wheels).
    int64_t LineUpBeats() const;
    // The same in seconds at a beat of periodMs milliseconds.
    double LineUpSeconds(int periodMs) const;

    // Pairs (step of wheel a, step of wheel b) that sound at the same moment,
    // exactly (swung steps at their swung time), somewhere in the cycle up to the lining-up point, in order of a's
    // step then b's. Empty when a or b is not a wheel or a == b.
    std::vector<std::pair<int, int>> Coincidences(int a, int b) const;
    // For each step of wheel a: true when it sounds together with a step of
    // any other wheel.
    std::vector<bool> CoincidentSteps(int a) const;

    // Turns of each wheel so that all wheels end together on a shared
    // downbeat, cycles lining-up points from the start (cycles >= 1).
    std::vector<int> LoopsToLineUp(int cycles) const;

    // "The wheels line up every 12 beats (3.0 s)", the seconds exact ("every
    // 1 beat (0.25 s)"); empty for fewer than two wheels.
    std::string LineUpText(int periodMs) const;
    std::string LineUpText(const Tempo& tempo) const;

private:
    std::vector<WheelSchedule> m_wheels;
};
