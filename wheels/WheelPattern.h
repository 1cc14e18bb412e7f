// SPDX-License-Identifier: MIT
#pragma once

#include "SlotVolume.h"

#include <vector>

// What one slot holds: the icon shown, the sample played (-1 for none) and
// its volume. A sound moved or copied carries all three.
struct WheelSlot
{
    int icon = 0;
    int sample = -1;
    int volume = kVolumeHigh;

    bool IsRest() const { return sample < 0; }
    bool operator==(const WheelSlot& other) const
    {
        return icon == other.icon && sample == other.sample && volume == other.volume;
    }
    bool operator!=(const WheelSlot& other) const { return !(*this == other); }
};

// The visible slots of a wheel in play order (step 0 sounds first, under the
// pointer). The wheel commands are pure operations on such a list; the wheel
// panel reads and writes it.
using SlotPattern = std::vector<WheelSlot>;

namespace WheelPattern {

// Every slot a rest (at high volume, as a new slot).
SlotPattern Cleared(const SlotPattern& slots);

// The pattern shifted `steps` steps later: what sounded at step k sounds at
// step k + steps, wrapping round; negative steps shift it earlier. The pointer
// stays where it is, so the wheel shows the pattern turned against its own
// turning (anticlockwise) for a later shift.
SlotPattern RotatedLater(const SlotPattern& slots, int steps);

// The pattern played backwards from the same first step: step k goes to step
// n - k, so step 0 stays under the pointer and the wheel shows its mirror.
SlotPattern Reversed(const SlotPattern& slots);

// `sound` on steps 0, every, 2 * every, ...; the other slots keep what they
// hold. An `every` below 1 changes nothing.
SlotPattern FilledEvery(const SlotPattern& slots, int every, const WheelSlot& sound);

// Bjorklund's spread of `hits` onsets over `steps` steps, as even as it can
// be, starting with an onset; then shifted `rotation` steps later (negative:
// earlier). Hits are clamped to 0..steps; no steps gives an empty list.
std::vector<bool> Euclidean(int hits, int steps, int rotation = 0);

// `sound` on the steps where `hits` is true and a rest on the others; a hit
// list shorter than the pattern leaves the remaining steps as rests.
SlotPattern WithHits(const SlotPattern& slots, const std::vector<bool>& hits, const WheelSlot& sound);

} // namespace WheelPattern
