// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// What one slot holds: its icon, its sample and its volume.
struct SlotContent
{
    int icon;
    int sample;
    int volume;

    // An empty slot as a wheel gets it when it grows: a rest at high volume.
    static SlotContent Rest();

    bool operator==(const SlotContent& o) const
    {
        return icon == o.icon && sample == o.sample && volume == o.volume;
    }
    bool operator!=(const SlotContent& o) const { return !(*this == o); }
};

// The slots a wheel keeps out of sight while it is smaller than it was, so
// that growing it again shows them as they were. Slots come and go at the end
// of play order, so the hidden slots are the steps from the visible count on,
// in play order: hidden slot h would be step count + h.
//
// Rests at the end are not kept: growing gives rests anyway, and a wheel
// grown back to its size then holds nothing hidden.
class HiddenSlots
{
public:
    // Takes `visible` (play order) to n slots: shrinking hides the steps from
    // n on, in front of those hidden already; growing shows hidden slots
    // first, then rests.
    void Resize(std::vector<SlotContent>& visible, int n);

    const std::vector<SlotContent>& Get() const { return m_hidden; }
    // Loading or a new rhythm clears them; undo and redo bring back the ones
    // of the rhythm they show.
    void Set(std::vector<SlotContent> hidden);
    void Clear() { m_hidden.clear(); }
    bool IsEmpty() const { return m_hidden.empty(); }

private:
    void TrimRests();

    std::vector<SlotContent> m_hidden;
};
