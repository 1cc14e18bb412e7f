// SPDX-License-Identifier: MIT
#include "WheelPattern.h"

#include <algorithm>

namespace WheelPattern {

namespace {

// k modulo n in 0..n-1 for any sign of k.
int Wrap(int k, int n)
{
    // The % operator keeps the sign of k, so -1 % 8 is -1 and adding n gives 7. n must not be 0;
    // the callers' loops don't run for an empty pattern.
    const int r = k % n;
    return r < 0 ? r + n : r;
}

} // namespace

SlotPattern Cleared(const SlotPattern& slots)
{
    return SlotPattern(slots.size(), WheelSlot{});
}

SlotPattern RotatedLater(const SlotPattern& slots, int steps)
{
    const int n = static_cast<int>(slots.size());
    SlotPattern turned(slots.size());
    for (int k = 0; k < n; ++k) {
        // Each k lands on a different target, so no slot of the new list keeps its default. With 8
        // slots and steps -1, slot 0 goes to 7 and slot 1 to 0.
        turned[Wrap(k + steps, n)] = slots[k];
    }
    return turned;
}

SlotPattern Reversed(const SlotPattern& slots)
{
    const int n = static_cast<int>(slots.size());
    SlotPattern mirrored(slots.size());
    for (int k = 0; k < n; ++k) {
        // Step 0 gives n, which Wrap brings back to 0; four slots land on 0, 3, 2, 1.
        mirrored[Wrap(n - k, n)] = slots[k];
    }
    return mirrored;
}

SlotPattern FilledEvery(const SlotPattern& slots, int every, const WheelSlot& sound)
{
    SlotPattern filled = slots;
    if (every < 1) {
        return filled;
    }
    for (size_t k = 0; k < filled.size(); k += static_cast<size_t>(every)) {
        filled[k] = sound;
    }
    return filled;
}

std::vector<bool> Euclidean(int hits, int steps, int rotation)
{
    if (steps < 1) {
        return {};
    }
    // Keeps steps - hits from going negative before it is cast to an unsigned size.
    hits = std::clamp(hits, 0, steps);
    // Bjorklund: pair the onsets with the rests group by group until at most
    // one group of the remainder is left, then read the groups in order.
    std::vector<std::vector<bool>> front(static_cast<size_t>(hits), std::vector<bool>{true});
    std::vector<std::vector<bool>> back(static_cast<size_t>(steps - hits), std::vector<bool>{false});
    // For 3 hits in 8 steps: three [1] and five [0] become three [10] and two [0], then two [100]
    // and one [10], read as 10010010. Without hits, front is empty and no round could shrink back,
    // so the loop must not start.
    while (back.size() > 1 && !front.empty()) {
        const size_t pairs = std::min(front.size(), back.size());
        std::vector<std::vector<bool>> joined(front.begin(), front.begin() + static_cast<long>(pairs));
        for (size_t i = 0; i < pairs; ++i) {
            joined[i].insert(joined[i].end(), back[i].begin(), back[i].end());
        }
        std::vector<std::vector<bool>> rest;
        // At most one list has groups left over; with equal sizes the rest is empty and the loop
        // ends.
        if (front.size() > pairs) {
            rest.assign(front.begin() + static_cast<long>(pairs), front.end());
        } else {
            rest.assign(back.begin() + static_cast<long>(pairs), back.end());
        }
        front = std::move(joined);
        back = std::move(rest);
    }
    std::vector<bool> pattern;
    for (const auto* groups : {&front, &back}) {
        for (const std::vector<bool>& group : *groups) {
            pattern.insert(pattern.end(), group.begin(), group.end());
        }
    }
    // Joining only regroups the entries, so pattern still holds exactly `steps` of them.
    std::vector<bool> rotated(pattern.size());
    for (int k = 0; k < steps; ++k) {
        rotated[Wrap(k + rotation, steps)] = pattern[k];
    }
    return rotated;
}

SlotPattern WithHits(const SlotPattern& slots, const std::vector<bool>& hits, const WheelSlot& sound)
{
    SlotPattern placed(slots.size(), WheelSlot{});
    // Hits beyond the last slot are ignored.
    for (size_t k = 0; k < placed.size() && k < hits.size(); ++k) {
        if (hits[k]) {
            placed[k] = sound;
        }
    }
    return placed;
}

} // namespace WheelPattern
