// SPDX-License-Identifier: MIT
#include "IntLists.h"
#include "SlotVolume.h"
#include "WheelDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Drives WheelDisplay through its public calls and checks three areas: the slot lists with their
// icons and volumes, the turning of the wheel as time is fed in, and the pixel geometry behind
// drawing and hit tests. Setters prepare slots, beat length and loop count; Step then adds
// seconds, after which angle, pass and beat are read back. Tests share no state, since each builds
// its own display, but calls within one test build on one another, so their order matters. Two
// small helpers return the icon and volume lists as vectors for comparison.
std::vector<int> Icons(WheelDisplay& model) { return Collect(model, &WheelDisplay::GetIcons); }
std::vector<int> Volumes(WheelDisplay& model) { return Collect(model, &WheelDisplay::GetVolumes); }


// Beat 0 means that nothing has been counted yet, while the pass starts at 1. The angle and beat
// length can be compared exactly because no arithmetic has touched them.
TEST(WheelDisplayNew, HasOneRestSlotAtHighVolumeAndIsIdle)
{
    WheelDisplay display;
    EXPECT_EQ(display.GetSlotCount(), 1);
    EXPECT_EQ(Icons(display), std::vector<int>({0}));
    EXPECT_EQ(Volumes(display), std::vector<int>({255}));
    EXPECT_EQ(display.GetLoopCount(), 1);
    EXPECT_EQ(display.GetPass(), 1);
    EXPECT_EQ(display.GetBeat(), 0);
    EXPECT_EQ(display.GetAngle(), 0.0);
    EXPECT_EQ(display.GetBeatSeconds(), 0.25);
}

TEST(WheelDisplayLifecycle, ResetBringsBackTheNewState)
{
    WheelDisplay display;
    display.SetIcons(Ints({3, 4, 5}));
    display.SetVolumes(Ints({65, 130, 65}));
    display.SetLoopCount(3);
    display.SetBeatSeconds(0.5);
    // Three slots of 0.5 s make a 1.5 s turn, so 0.7 s leaves the wheel at 168 degrees on beat 2.
    // The values checked below therefore differ from the defaults before Reset runs.
    display.Step(0.7);
    EXPECT_TRUE(display.Reset());
    EXPECT_EQ(display.GetSlotCount(), 1);
    EXPECT_EQ(Icons(display), std::vector<int>({0}));
    EXPECT_EQ(Volumes(display), std::vector<int>({255}));
    EXPECT_EQ(display.GetLoopCount(), 1);
    EXPECT_EQ(display.GetBeat(), 0);
    EXPECT_EQ(display.GetAngle(), 0.0);
    EXPECT_EQ(display.GetBeatSeconds(), 0.25);
}

TEST(WheelDisplaySlotCount, SlotsComeAndGoAtIndexOneSoSlotZeroKeepsItsIcon)
{
    WheelDisplay display;
    EXPECT_TRUE(display.SetSlotCount(4));
    EXPECT_EQ(Icons(display), std::vector<int>({0, 0, 0, 0}));
    EXPECT_EQ(Volumes(display), std::vector<int>({255, 255, 255, 255}));
    EXPECT_TRUE(display.SetIcon(7, 0));
    EXPECT_TRUE(display.SetIcon(5, 1));
    // Growing from 4 to 6 inserts two rests at index 1, so {7, 5, 0, 0} becomes {7, 0, 0, 5, 0,
    // 0}: the icon at slot 1 moves to slot 3.
    EXPECT_TRUE(display.SetSlotCount(6));
    EXPECT_EQ(Icons(display), std::vector<int>({7, 0, 0, 5, 0, 0}));
    EXPECT_EQ(display.GetSlotCount(), 6);
    // Shrinking removes from index 1 as well: slots 1 to 3 go, including icon 5, and the two
    // trailing rests move up behind slot 0.
    EXPECT_TRUE(display.SetSlotCount(3));
    EXPECT_EQ(Icons(display), std::vector<int>({7, 0, 0}));
    EXPECT_EQ(Volumes(display).size(), 3u);
}

TEST(WheelDisplaySlotCount, VolumesFollowTheirSlotsWhenTheWheelShrinks)
{
    WheelDisplay display;
    display.SetIcons(Ints({1, 2, 3, 4}));
    display.SetVolumes(Ints({65, 130, 255, 65}));
    // Dropping two slots removes indices 1 and 2 from both lists, which takes away volumes 130 and
    // 255. Cutting the volumes from the end instead would leave {65, 130} and give icon 4 the
    // wrong volume.
    EXPECT_TRUE(display.SetSlotCount(2));
    EXPECT_EQ(Icons(display), std::vector<int>({1, 4}));
    EXPECT_EQ(Volumes(display), std::vector<int>({65, 65}));
}

TEST(WheelDisplaySlotCount, CountsOutsideOneToSixteenAreRefused)
{
    WheelDisplay display;
    display.SetIcons(Ints({1, 2, 3}));
    // Asking for the count already in place succeeds and leaves the icons as they are.
    EXPECT_TRUE(display.SetSlotCount(3));
    for (int n : {0, -1, 17, 100}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(display.SetSlotCount(n));
        EXPECT_EQ(display.GetSlotCount(), 3);
        EXPECT_EQ(Icons(display), std::vector<int>({1, 2, 3}));
    }
    EXPECT_TRUE(display.SetSlotCount(16));
    EXPECT_EQ(Icons(display).size(), 16u);
    EXPECT_TRUE(display.SetSlotCount(1));
    EXPECT_EQ(Icons(display), std::vector<int>({1}));
}

TEST(WheelDisplaySlotCount, ALongerVolumeListFromAResetIsLeftAlone)
{
    // File > New replaces the icons but keeps the old volumes.
    WheelDisplay display;
    display.SetIcons(Ints({1, 2, 3, 4}));
    display.SetVolumes(Ints({65, 130, 65, 130}));
    display.SetIcons(Ints({0}));
    // Three slots need three volumes and four are already there, so nothing is inserted. The
    // volume list is judged by its own length, not by how many slots were added.
    EXPECT_TRUE(display.SetSlotCount(3));
    EXPECT_EQ(Icons(display), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(Volumes(display), std::vector<int>({65, 130, 65, 130}));
    // Three slots are added but the list of four volumes is only two short of six, so two values
    // of 255 go in at index 1 and the old tail moves back.
    EXPECT_TRUE(display.SetSlotCount(6));
    EXPECT_EQ(Icons(display).size(), 6u);
    EXPECT_EQ(Volumes(display), std::vector<int>({65, 255, 255, 130, 65, 130}));
}

TEST(WheelDisplayIcons, ListsOutsideOneToSixteenAreRefusedAndChangeNothing)
{
    // The lengths cover an empty list, one past the limit of 16, and one far beyond it.
    for (std::size_t length : {0u, 17u, 40u}) {
        SCOPED_TRACE(length);
        WheelDisplay display;
        display.SetIcons(Ints({4, 5}));
        EXPECT_FALSE(display.SetIcons(Ints(std::vector<int>(length, 3))));
        ASSERT_EQ(display.GetSlotCount(), 2);
        EXPECT_EQ(Icons(display), std::vector<int>({4, 5}));
        EXPECT_EQ(Volumes(display), std::vector<int>({255, 255}));
        // The wheel still turns on its two slots.
        display.SetBeatSeconds(0.5);
        // Two slots of 0.5 s make a one-second turn, so half a second is half a turn. A refused
        // list that still changed the slot count would give another angle.
        EXPECT_TRUE(display.Step(0.5));
        EXPECT_DOUBLE_EQ(display.GetAngle(), 180.0);
    }
}

TEST(WheelDisplayIcons, ListsOfOneToSixteenSetTheSlotCount)
{
    for (int length : {1, 5, 16}) {
        SCOPED_TRACE(length);
        WheelDisplay display;
        std::vector<int> icons;
        for (int i = 0; i < length; ++i) {
            // Slot i holds icon i + 1, so the last slot's icon equals the length and a shift by
            // one shows up in the checks below.
            icons.push_back(i + 1);
        }
        EXPECT_TRUE(display.SetIcons(Ints(icons)));
        EXPECT_EQ(display.GetSlotCount(), length);
        EXPECT_EQ(Icons(display), icons);
        // Every slot has a volume to draw.
        EXPECT_EQ(Volumes(display), std::vector<int>(length, 255));
        EXPECT_EQ(display.GetIcon(length - 1), length);
        // The first index past the end answers -1, which cannot be confused with icon 0, the rest.
        EXPECT_EQ(display.GetIcon(length), -1);
    }
}

// The getters do not empty the list they are given. A caller that reuses an array must clear it
// first, or the old entries stay in front of the slots.
TEST(WheelDisplayIcons, GetIconsAppendsToTheCallersList)
{
    WheelDisplay display;
    display.SetIcons(Ints({6, 7}));
    display.SetVolumes(Ints({65, 130}));
    wxArrayInt icons = Ints({1, 2});
    wxArrayInt volumes = Ints({3});
    EXPECT_TRUE(display.GetIcons(icons));
    EXPECT_TRUE(display.GetVolumes(volumes));
    EXPECT_EQ(ToVector(icons), std::vector<int>({1, 2, 6, 7}));
    EXPECT_EQ(ToVector(volumes), std::vector<int>({3, 65, 130}));
}

TEST(WheelDisplayIcons, SettingAnIconPutsItsSlotBackToHighVolume)
{
    WheelDisplay display;
    display.SetIcons(Ints({0, 0, 0}));
    display.SetVolumes(Ints({65, 130, 65}));
    // Setting an icon overwrites the slot's volume with 255, here replacing 130. Code that wants
    // both must set the icon first and the volume after it.
    EXPECT_TRUE(display.SetIcon(9, 1));
    EXPECT_EQ(Icons(display), std::vector<int>({0, 9, 0}));
    EXPECT_EQ(Volumes(display), std::vector<int>({65, 255, 65}));
    // These are the indices just outside the valid range 0 to 2; a refused call must leave both
    // lists alone.
    for (int slot : {-1, 3}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(display.SetIcon(4, slot));
        EXPECT_EQ(Icons(display), std::vector<int>({0, 9, 0}));
        EXPECT_EQ(Volumes(display), std::vector<int>({65, 255, 65}));
    }
}

TEST(WheelDisplayVolumes, AShortVolumeListIsPaddedSoSetIconHasAVolumeToWrite)
{
    WheelDisplay display;
    display.SetIcons(Ints({1, 2, 3, 4}));
    EXPECT_TRUE(display.SetVolumes(Ints({65})));
    EXPECT_EQ(Volumes(display), std::vector<int>({65, 255, 255, 255}));
    // Slot 3 has a volume entry only because the one-entry list was padded to four.
    EXPECT_TRUE(display.SetIcon(8, 3));
    EXPECT_EQ(display.GetVolume(3), 255);
    // Icons that outgrow the volumes get high volumes for the new slots.
    display.SetVolumes(Ints({130, 130}));
    // The two volumes were padded to four by SetVolumes, and the fifth icon adds one more 255 at
    // the end.
    display.SetIcons(Ints({1, 2, 3, 4, 5}));
    EXPECT_EQ(Volumes(display), std::vector<int>({130, 130, 255, 255, 255}));
    // A longer list is stored as it is.
    display.SetVolumes(Ints({65, 65, 65, 65, 65, 65, 65}));
    EXPECT_EQ(Volumes(display).size(), 7u);
}

TEST(WheelDisplayVolumes, SetVolumeStoresAnyValueInRange)
{
    WheelDisplay display;
    display.SetSlotCount(2);
    // 77 is none of the levels 65, 130 and 255, so storing it shows that values are not rounded to
    // a level.
    EXPECT_TRUE(display.SetVolume(77, 1));
    EXPECT_EQ(display.GetVolume(1), 77);
    for (int slot : {-1, 2}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(display.SetVolume(65, slot));
        EXPECT_FALSE(display.CycleVolume(slot));
        EXPECT_EQ(display.GetVolume(slot), -1);
        EXPECT_EQ(display.GetIcon(slot), -1);
    }
    EXPECT_EQ(Volumes(display), std::vector<int>({255, 77}));
}

// The cases fit these bands: 255 and above goes to 65, 130 up to 254 goes to 255, 65 up to 129
// goes to 130, and lower values stay. So 200 counts as medium and moves to high, while 40 stays 40
// and the call still returns true.
TEST(WheelDisplayVolumes, CycleGoesHighLowMediumHighAndKeepsValuesBelowLow)
{
    struct Case
    {
        int from;
        int to;
    };
    const Case cases[] = {
        {255, 65}, {65, 130}, {130, 255}, {300, 65}, {200, 255}, {100, 130}, {40, 40}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        WheelDisplay display;
        display.SetVolume(c.from, 0);
        EXPECT_TRUE(display.CycleVolume(0));
        EXPECT_EQ(display.GetVolume(0), c.to);
    }
}

// A turn takes 4 x 0.5 = 2 s and two loops make 8 beats. Beats are numbered from 1 across all
// turns, so 3.0 s gives 3.0 / 0.5 + 1 = 7. At the end the pass goes one beyond the loop count, but
// the beat stays at 8.
TEST(WheelDisplayTurning, FourSlotsHalfSecondBeatsTwoLoops)
{
    WheelDisplay display;
    display.SetSlotCount(4);
    display.SetBeatSeconds(0.5);
    display.SetLoopCount(2);
    struct Tick
    {
        // Time added by this step, not time since the start; the rows run in order on one display.
        double seconds;
        // True also for the step that reaches the end; the next one answers false.
        bool answer;
        double angle;
        int pass;
        int beat;
    };
    const Tick ticks[] = {
        {0.5, true, 90.0, 1, 2},   // one beat turns one slot
        {0.25, true, 135.0, 1, 2}, // half a beat
        {1.25, true, 0.0, 2, 5},   // 2.0 s: second turn begins
        {1.0, true, 180.0, 2, 7},
        {0.9, true, 342.0, 2, 8},
        {0.1, true, 0.0, 3, 8}, // 4.0 s: last turn done, back at 0, final beat
        {0.5, false, 0.0, 3, 8},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.angle);
        EXPECT_EQ(display.Step(t.seconds), t.answer);
        // Steps such as 0.9 and 0.1 have no exact binary form, so the angle is compared with a
        // small tolerance.
        EXPECT_NEAR(display.GetAngle(), t.angle, 1e-9);
        EXPECT_EQ(display.GetPass(), t.pass);
        EXPECT_EQ(display.GetBeat(), t.beat);
    }
}

// Swung, a slot passes the pointer when it sounds: with 3 slots of 1 s and
// 50 % swing, slot 1 comes at 1.5 s (not 1 s) and slot 2 at 2 s; slot 2 has
// no swung slot after it, so it lasts a whole slot. A swing set while turning
// starts with the next turn.
TEST(WheelDisplayTurning, SwungSlotsPassThePointerWhenTheySound)
{
    WheelDisplay display;
    display.SetSlotCount(3);
    display.SetBeatSeconds(1.0);
    display.SetLoopCount(3);
    // Set before the wheel has turned, the swing is in force at once, as the next check shows.
    display.SetSwing(50);
    EXPECT_EQ(display.GetSwing(), 50);
    struct Tick
    {
        double seconds;
        double angle;
        int pass;
        int beat;
        // Swing to set after this row's checks. The default -1 means no change, because 0 is
        // itself a valid swing.
        int swingAfter = -1;
    };
    // A slot spans 120 degrees however long it lasts, so the speed varies within a turn. At 1.55 s
    // slot 1 is 0.05 s into its 0.5 s: 120 + 0.1 x 120 = 132. The turn still takes 3 s in total,
    // swung or straight.
    const Tick ticks[] = {
        {0.75, 60.0, 1, 1},        // slot 0 lasts 1.5 s: half way
        {0.7, 116.0, 1, 1},        // 1.45 s: slot 1 has not come yet
        {0.1, 132.0, 1, 2},        // 1.55 s: a tenth into slot 1's half second
        {0.7, 270.0, 1, 3},        // 2.25 s: a quarter into slot 2
        {1.05, 24.0, 2, 4, 0},     // 3.3 s: second turn, still swung
        {1.25, 132.0, 2, 5},       // 4.55 s
        {1.5, 6.0, 3, 7},          // 6.05 s: third turn, straight from here
        {0.7, 90.0, 3, 7},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.angle);
        EXPECT_TRUE(display.Step(t.seconds));
        EXPECT_NEAR(display.GetAngle(), t.angle, 1e-9);
        EXPECT_EQ(display.GetPass(), t.pass);
        EXPECT_EQ(display.GetBeat(), t.beat);
        if (t.swingAfter >= 0) {
            display.SetSwing(t.swingAfter);
            // GetSwing reports the swing in use, so a value still waiting for the next turn is not
            // visible here.
            EXPECT_EQ(display.GetSwing(), 50) << "not before the next turn";
        }
    }
    // The third turn has begun by now, so the waiting value has been taken over.
    EXPECT_EQ(display.GetSwing(), 0);
}

TEST(WheelDisplayTurning, ALongPauseCompletesSeveralTurnsInOneCall)
{
    WheelDisplay display;
    display.SetSlotCount(4);
    display.SetBeatSeconds(0.5);
    display.SetLoopCount(3);
    // A turn takes 2 s, so 5 s ends halfway through pass 3, with ten beats completed and the
    // eleventh under way.
    EXPECT_TRUE(display.Step(5.0)); // two and a half turns
    EXPECT_NEAR(display.GetAngle(), 180.0, 1e-9);
    EXPECT_EQ(display.GetPass(), 3);
    EXPECT_EQ(display.GetBeat(), 11);
    // The total is 4 x 3 = 12 beats. This step still returns true because it is the one that
    // finishes the last turn.
    EXPECT_TRUE(display.Step(60.0)); // far past the end: the beat stops at the last one
    EXPECT_EQ(display.GetAngle(), 0.0);
    EXPECT_EQ(display.GetBeat(), 12);
    EXPECT_FALSE(display.Step(0.01));
}

TEST(WheelDisplayTurning, NoLoopsFinishesAtOnce)
{
    for (int loops : {0, -2}) {
        SCOPED_TRACE(loops);
        WheelDisplay display;
        display.SetSlotCount(4);
        display.SetLoopCount(loops);
        // With no turn to make, the first step already answers false, and the beat stays 0 instead
        // of becoming 1.
        EXPECT_FALSE(display.Step(0.1));
        EXPECT_EQ(display.GetAngle(), 0.0);
        EXPECT_EQ(display.GetBeat(), 0);
        EXPECT_EQ(display.GetPass(), 1);
    }
}

TEST(WheelDisplayTurning, ABeatOfNoLengthCannotTurnTheWheel)
{
    for (double beat : {0.0, -0.25}) {
        SCOPED_TRACE(beat);
        WheelDisplay display;
        display.SetSlotCount(4);
        display.SetAngle(45.0);
        display.SetBeatSeconds(beat);
        // A beat of zero or negative length gives no usable turn time, so Step answers false and
        // leaves angle, pass and beat untouched.
        EXPECT_FALSE(display.Step(0.035));
        EXPECT_EQ(display.GetAngle(), 45.0);
        EXPECT_EQ(display.GetPass(), 1);
        EXPECT_EQ(display.GetBeat(), 0);
        display.SetBeatSeconds(0.25);
        // The refusal does not last: with a valid beat a turn takes 1 s, so 0.125 s adds 45
        // degrees to the 45 set earlier. Turning starts from the angle in place, not from zero.
        EXPECT_TRUE(display.Step(0.125));
        EXPECT_NEAR(display.GetAngle(), 90.0, 1e-9);
    }
}

// A finished count is kept on show after the wheel turns back, until it
// turns again; only clearing the beat takes it away.
TEST(WheelDisplayTurning, RewindKeepsTheBeatNumberUntilTheNextStep)
{
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "kept");
        WheelDisplay display;
        display.SetSlotCount(2);
        display.SetLoopCount(3);
        display.SetBeatSeconds(0.25);
        // Two slots of 0.25 s over three loops take exactly 1.5 s, so this step ends the run on
        // beat 6.
        EXPECT_TRUE(display.Step(1.5));
        EXPECT_FALSE(display.Step(0.1));
        EXPECT_EQ(display.GetBeat(), 6);
        EXPECT_TRUE(display.Rewind());
        EXPECT_EQ(display.GetAngle(), 0.0);
        EXPECT_EQ(display.GetPass(), 1);
        if (cleared) {
            display.ClearBeat();
        }
        EXPECT_EQ(display.GetBeat(), cleared ? 0 : 6);
        EXPECT_EQ(display.BeatText(), cleared ? "0" : "6");
        EXPECT_EQ(display.GetAngle(), 0.0) << "clearing the number leaves the wheel where it is";
        // Rewind has also undone the finished state, so Step works again. Counting starts over at
        // 1 even when the old 6 was still on show.
        EXPECT_TRUE(display.Step(0.1));
        EXPECT_EQ(display.GetBeat(), 1);
    }
}

TEST(WheelDisplayTurning, ANewRingClearsTheBeatNumber)
{
    struct Case
    {
        const char* what;
        std::function<void(WheelDisplay&)> change;
        long long beat;
    };
    // The beat number is dropped when the number of slots changes, since it was counted on the old
    // ring. Setting the same count of 4 is no change and keeps it.
    const Case cases[] = {
        {"fewer slots", [](WheelDisplay& d) { d.SetSlotCount(1); }, 0},
        {"more slots", [](WheelDisplay& d) { d.SetSlotCount(8); }, 0},
        {"a rhythm's icons", [](WheelDisplay& d) { d.SetIcons(Ints({0})); }, 0},
        {"the same count", [](WheelDisplay& d) { d.SetSlotCount(4); }, 4},
    };
    for (const Case& c : cases) {
        WheelDisplay display;
        display.SetSlotCount(4);
        display.SetLoopCount(2);
        display.SetBeatSeconds(0.25);
        // 0.8 s holds three whole beats of 0.25 s, so the fourth is under way.
        ASSERT_TRUE(display.Step(0.8));
        ASSERT_EQ(display.GetBeat(), 4) << c.what;
        c.change(display);
        EXPECT_EQ(display.GetBeat(), c.beat) << c.what;
    }
}

TEST(WheelDisplayTurning, HugeLoopCountsAreCountedWithoutOverflow)
{
    // 16 x 134217728 is 2^31: one past what an int holds.
    for (int loops : {134217728, 2147483647}) {
        SCOPED_TRACE(loops);
        WheelDisplay display;
        display.SetSlotCount(16);
        display.SetLoopCount(loops);
        // Both inputs are lowered to kMaxLoopCount, which bounds the product of slots and loops
        // that limits the beat number.
        EXPECT_EQ(display.GetLoopCount(), kMaxLoopCount);
        display.SetBeatSeconds(0.25);
        EXPECT_TRUE(display.Step(0.035));
        EXPECT_EQ(display.GetBeat(), 1);
        // Ten more seconds are 40 beats, and with the 0.035 s already passed the wheel is inside
        // beat 41. A total that had wrapped to a negative number would spoil this count.
        EXPECT_TRUE(display.Step(0.25 * 40));
        EXPECT_EQ(display.GetBeat(), 41);
    }
}

TEST(WheelDisplayTurning, LoopCountAndBeatChangesGoOnFromWhereTheWheelIs)
{
    WheelDisplay display;
    display.SetSlotCount(4);
    display.SetBeatSeconds(0.5);
    display.Step(0.5);
    display.SetLoopCount(5);
    // Halving the beat shortens the turn from 2 s to 1 s but must not move the wheel. Reading the
    // 0.5 s already passed against the new turn would make it jump from 90 to 180 degrees.
    display.SetBeatSeconds(0.25);
    EXPECT_EQ(display.GetAngle(), 90.0);
    EXPECT_EQ(display.GetPass(), 1);
    display.Step(0.25);
    EXPECT_NEAR(display.GetAngle(), 180.0, 1e-9);
}

TEST(WheelDisplayAngle, OnlyAnglesAboveAFullTurnAreWrapped)
{
    struct Case
    {
        double in;
        double out;
    };
    // Whole turns are taken off until the angle is no longer above 360: 725 loses two and 1080.5
    // loses three, leaving 0.5. Exactly 360 and negative angles pass through unchanged.
    const Case cases[] = {{725.0, 5.0}, {360.0, 360.0}, {90.0, 90.0}, {1080.5, 360.5 - 360.0}, {-30.0, -30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        WheelDisplay display;
        EXPECT_TRUE(display.SetAngle(c.in));
        EXPECT_NEAR(display.GetAngle(), c.out, 1e-9);
    }
}

TEST(WheelDisplayGeometry, CentreAndRadiiOfA400By300Area)
{
    WheelDisplay display;
    const wxSize size(400, 300);
    EXPECT_EQ(display.CentreOf(size), wxPoint(200, 150));
    // The radius is half the height, the shorter side here, so the circle fits the area.
    EXPECT_EQ(display.RadiusOf(size), 150);
    EXPECT_EQ(display.RingRadiusOf(size), 125);
    // Odd sizes: x = w / 2, y = h - h / 2.
    EXPECT_EQ(display.CentreOf(wxSize(101, 51)), wxPoint(50, 26));
    EXPECT_EQ(display.Distance(wxPoint(0, 0), wxPoint(3, 4)), 5.0);
}

TEST(WheelDisplayGeometry, FourSlotCentresAndHitsAtAngleZero)
{
    WheelDisplay display;
    display.SetSlotCount(4);
    const wxSize size(400, 300);
    EXPECT_EQ(display.SlotDistance(125), 73);
    // Starting below the centre, the slots run clockwise on screen: bottom, left, top, right, with
    // y growing downwards. Whole pixels can lie one off the exact point, as (199, 222) does for
    // (200, 223).
    const wxPoint centres[] = {wxPoint(199, 222), wxPoint(127, 149), wxPoint(200, 77), wxPoint(273, 150)};
    double phi = 0.0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The distance 73 is what SlotDistance gives for the ring radius of 125, so these points
        // match the slots that HitTestIn looks for.
        EXPECT_EQ(display.SlotCentre(wxPoint(200, 150), 73, phi), centres[i]);
        EXPECT_EQ(display.HitTestIn(centres[i], size), i);
        phi += 90.0;
    }
    // With several slots the middle of the wheel belongs to none of them, and neither does the
    // corner outside the ring.
    EXPECT_EQ(display.HitTestIn(wxPoint(200, 150), size), -1);
    EXPECT_EQ(display.HitTestIn(wxPoint(5, 5), size), -1);
}

TEST(WheelDisplayGeometry, HitsFollowTheTurnedWheel)
{
    WheelDisplay display;
    display.SetSlotCount(4);
    display.SetAngle(90.0);
    // Turned a quarter clockwise: slot 0 now stands on the left.
    EXPECT_EQ(display.HitTestIn(wxPoint(127, 149), wxSize(400, 300)), 0);
    // The wheel's angle is added to each slot's own position, so slot 1 moves from the left to the
    // top.
    EXPECT_EQ(display.HitTestIn(wxPoint(200, 77), wxSize(400, 300)), 1);
}

// A single slot has distance 0 and fills the whole ring, so the centre is a hit here, unlike with
// four slots. The edge lies at the ring radius of 125: 124 pixels down still hits and 126 misses.
TEST(WheelDisplayGeometry, OneSlotSitsAtTheCentre)
{
    WheelDisplay display;
    EXPECT_EQ(display.SlotDistance(125), 0);
    EXPECT_EQ(display.HitTestIn(wxPoint(200, 150), wxSize(400, 300)), 0);
    EXPECT_EQ(display.HitTestIn(wxPoint(200, 150 + 124), wxSize(400, 300)), 0);
    EXPECT_EQ(display.HitTestIn(wxPoint(200, 150 + 126), wxSize(400, 300)), -1);
}

} // namespace
