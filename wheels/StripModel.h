// SPDX-License-Identifier: MIT
#pragma once

#include "PolySchedule.h"
#include "WheelSchedule.h"

#include <cstdint>
#include <vector>

// What the unrolled strip shows: one row per wheel with its schedule and the
// icon and volume of every slot in the order the slots sound, and where the
// playhead stands. A plain value, so the window can tell whether anything
// changed since it was last painted.
struct StripRow
{
    WheelSchedule schedule;
    // One entry per slot, play order (entry k sounds on step k of a turn).
    std::vector<int> icons;
    std::vector<int> volumes;
    // A muted wheel's row is drawn dimmed.
    bool muted = false;

    bool operator==(const StripRow& o) const
    {
        return schedule.GetSlotCount() == o.schedule.GetSlotCount() &&
               schedule.GetTurnBeats() == o.schedule.GetTurnBeats() &&
               schedule.GetSwing() == o.schedule.GetSwing() && icons == o.icons && volumes == o.volumes &&
               muted == o.muted;
    }
    bool operator!=(const StripRow& o) const { return !(*this == o); }
};

struct StripModel
{
    std::vector<StripRow> rows;
    // Beats played since the start, or kNoPlayhead while nothing plays. The
    // strip shows one cycle, so the playhead wraps at the lining-up point.
    double playheadBeats = kNoPlayhead;

    static constexpr double kNoPlayhead = -1.0;

    PolySchedule Schedule() const
    {
        std::vector<WheelSchedule> wheels;
        for (const StripRow& row : rows) {
            wheels.push_back(row.schedule);
        }
        return PolySchedule(wheels);
    }
    // Beats of the cycle shown: from the start to where all wheels line up.
    int64_t CycleBeats() const { return Schedule().LineUpBeats(); }
};
