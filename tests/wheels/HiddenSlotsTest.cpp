// SPDX-License-Identifier: MIT
#include "HiddenSlots.h"

#include "SlotVolume.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const SlotContent& slot, std::ostream* out)
{
    *out << "{" << slot.icon << ", " << slot.sample << ", " << slot.volume << "}";
}

namespace {

using Slots = std::vector<SlotContent>;

// Slot k of a test wheel: icon k + 1, sample k + 10, a volume that is not the
// default, so a slot that came back from hiding cannot pass for a rest.
SlotContent Filled(int k)
{
    return SlotContent{k + 1, k + 10, kVolumeLow};
}

Slots FilledSlots(int from, int to)
{
    Slots slots;
    for (int k = from; k < to; ++k) {
        slots.push_back(Filled(k));
    }
    return slots;
}

Slots Join(Slots a, const Slots& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Slots Rests(int count)
{
    return Slots(static_cast<std::size_t>(count), SlotContent::Rest());
}

// A wheel of 8 filled slots resized step by step: what shows and what hides.
TEST(HiddenSlots, ShrinkingHidesAndGrowingShowsTheSlotsAsTheyWere)
{
    const struct {
        int count;
        Slots visible;
        Slots hidden;
    } steps[] = {
        {4, FilledSlots(0, 4), FilledSlots(4, 8)},
        {2, FilledSlots(0, 2), FilledSlots(2, 8)},
        {5, FilledSlots(0, 5), FilledSlots(5, 8)},
        {5, FilledSlots(0, 5), FilledSlots(5, 8)},
        // Past what was hidden: rests, and nothing stays hidden.
        {11, Join(FilledSlots(0, 8), Rests(3)), {}},
        // Trailing rests are not kept: growing gives them anyway.
        {8, FilledSlots(0, 8), {}},
        {1, FilledSlots(0, 1), FilledSlots(1, 8)},
        {16, Join(FilledSlots(0, 8), Rests(8)), {}},
    };
    HiddenSlots hidden;
    Slots visible = FilledSlots(0, 8);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        hidden.Resize(visible, step.count);
        EXPECT_EQ(visible, step.visible);
        EXPECT_EQ(hidden.Get(), step.hidden);
    }
}

// A rest in the middle of the hidden slots is kept: it holds a place.
TEST(HiddenSlots, RestsBetweenHiddenSlotsKeepTheirPlaceAndSetReplacesAll)
{
    HiddenSlots hidden;
    Slots visible = Join(Join(FilledSlots(0, 2), Rests(2)), Join(FilledSlots(4, 5), Rests(1)));
    hidden.Resize(visible, 1);
    EXPECT_EQ(hidden.Get(), Join(Join(FilledSlots(1, 2), Rests(2)), FilledSlots(4, 5)));
    hidden.Resize(visible, 6);
    EXPECT_EQ(visible, Join(Join(FilledSlots(0, 2), Rests(2)), Join(FilledSlots(4, 5), Rests(1))));
    EXPECT_TRUE(hidden.IsEmpty());

    hidden.Set(Join(FilledSlots(9, 10), Rests(2)));
    EXPECT_EQ(hidden.Get(), FilledSlots(9, 10));
    hidden.Clear();
    EXPECT_TRUE(hidden.IsEmpty());
    hidden.Resize(visible, 7);
    EXPECT_EQ(visible.back(), SlotContent::Rest());
}

} // namespace
