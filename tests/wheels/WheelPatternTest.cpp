// SPDX-License-Identifier: MIT
#include "WheelPattern.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Checks the functions of WheelPattern against tables of literal results. Euclidean turns a hit
// count, a step count and a rotation into a list of flags, which Text renders as x and dots so
// that a mismatch reads as a rhythm; the others take a SlotPattern and return a new one.
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// WheelSlot, outside the unnamed one, for failures to show the fields of a slot.
void PrintTo(const WheelSlot& slot, std::ostream* out)
{
    *out << "{icon " << slot.icon << ", sample " << slot.sample << ", volume " << slot.volume << "}";
}

namespace {

// "x..x..x." for a hit list.
std::string Text(const std::vector<bool>& hits)
{
    std::string text;
    for (bool hit : hits) {
        text += hit ? 'x' : '.';
    }
    return text;
}

TEST(WheelPatternTest, EuclideanSpreadsTheHitsAsTheKnownRhythms)
{
    // Hit counts are clamped to 0..steps, so 11 of 8 fills all and -2 of 4 none. Rotation counts
    // modulo the steps: 17 on 8 steps is 1, and -1 moves the hit of step 0 to step 7.
    const struct
    {
        int hits, steps, rotation;
        const char* expected;
    } cases[] = {
        {3, 8, 0, "x..x..x."},
        {5, 8, 0, "x.xx.xx."},
        {4, 12, 0, "x..x..x..x.."},
        {7, 16, 0, "x..x.x.x..x.x.x."},
        {2, 5, 0, "x.x.."},
        {3, 7, 0, "x.x.x.."},
        {5, 12, 0, "x..x.x..x.x."},
        {9, 16, 0, "x.xx.x.x.xx.x.x."},
        {1, 4, 0, "x..."},
        // Edges: nothing, everything, more hits than steps, one step.
        {0, 8, 0, "........"},
        {8, 8, 0, "xxxxxxxx"},
        {11, 8, 0, "xxxxxxxx"},
        {-2, 4, 0, "...."},
        {1, 1, 0, "x"},
        {0, 0, 0, ""},
        // Rotations go later; whole turns and negative steps wrap.
        {3, 8, 1, ".x..x..x"},
        {3, 8, 2, "x.x..x.."},
        {3, 8, -1, "..x..x.x"},
        {3, 8, 8, "x..x..x."},
        {3, 8, 17, ".x..x..x"},
        {5, 8, 3, "xx.x.xx."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("E(" + std::to_string(c.hits) + "," + std::to_string(c.steps) + ") rotated " +
                     std::to_string(c.rotation));
        EXPECT_EQ(Text(WheelPattern::Euclidean(c.hits, c.steps, c.rotation)), c.expected);
    }
}

// Four distinct slots, so every move is visible.
const WheelSlot A{1, 10, 255}, B{2, 11, 65}, C{3, 12, 130}, D{4, 13, 255};
const WheelSlot Rest{};

TEST(WheelPatternTest, RotateReverseAndClearMoveWholeSlots)
{
    // Reversed sends step i to (4 - i) mod 4, so B goes from 1 to 3 while A and C stay.
    const SlotPattern abcd = {A, B, C, D};
    const struct
    {
        const char* what;
        SlotPattern result;
        SlotPattern expected;
    } cases[] = {
        {"earlier: step 1 comes under the pointer", WheelPattern::RotatedLater(abcd, -1), {B, C, D, A}},
        {"later", WheelPattern::RotatedLater(abcd, 1), {D, A, B, C}},
        {"a whole turn", WheelPattern::RotatedLater(abcd, 4), abcd},
        {"two turns and one more", WheelPattern::RotatedLater(abcd, 9), {D, A, B, C}},
        {"two turns and one back", WheelPattern::RotatedLater(abcd, -9), {B, C, D, A}},
        {"reverse keeps step 0", WheelPattern::Reversed(abcd), {A, D, C, B}},
        {"reverse twice", WheelPattern::Reversed(WheelPattern::Reversed(abcd)), abcd},
        {"reverse of one slot", WheelPattern::Reversed({B}), {B}},
        {"clear", WheelPattern::Cleared(abcd), {Rest, Rest, Rest, Rest}},
        {"rotate nothing", WheelPattern::RotatedLater({}, 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(WheelPatternTest, FillsPutTheSoundOnTheirStepsOnly)
{
    // Five slots do not divide evenly: every 2 hits steps 0, 2 and 4, every 3 hits 0 and 3, every
    // 9 only 0. Slots between keep their content.
    const SlotPattern abcde = {A, B, C, D, A};
    EXPECT_EQ(WheelPattern::FilledEvery(abcde, 2, Rest), (SlotPattern{Rest, B, Rest, D, Rest}));
    EXPECT_EQ(WheelPattern::FilledEvery(abcde, 3, C), (SlotPattern{C, B, C, C, A}));
    EXPECT_EQ(WheelPattern::FilledEvery(abcde, 9, D), (SlotPattern{D, B, C, D, A}));
    // An interval of 0 names no step and gives the pattern back unchanged.
    EXPECT_EQ(WheelPattern::FilledEvery(abcde, 0, D), abcde);

    // The hits of a Euclidean fill take the sound; every other slot rests.
    EXPECT_EQ(WheelPattern::WithHits(abcde, WheelPattern::Euclidean(2, 5), B), (SlotPattern{B, Rest, B, Rest, Rest}));
    // A hit list shorter than the pattern counts as no hit for the missing steps; the result keeps
    // all five slots.
    EXPECT_EQ(WheelPattern::WithHits(abcde, {true}, C), (SlotPattern{C, Rest, Rest, Rest, Rest}));
}

} // namespace
