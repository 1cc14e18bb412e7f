// SPDX-License-Identifier: MIT
#include "IntLists.h"
#include "RecordingSoundSystem.h"
#include "SlotVolume.h"
#include "WheelDisplay.h"
#include "WheelTrack.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Checks WheelTrack, a ring of steps with a sample and a volume each, mostly by comparing the
// calls it makes to a recording sound system. A playback test fills the lists, calls StartPlayback
// and then Step repeatedly; while the track plays, each Step handles one step of the ring, even
// when the time passed is 0.0. Other tests cover the rules that keep the two lists in line with
// the step count. The SlotOrder tests tie the track to WheelDisplay, which numbers the same slots
// in the opposite direction.
std::vector<int> Sounds(WheelTrack& model) { return Collect(model, &WheelTrack::GetSounds); }
std::vector<int> Volumes(WheelTrack& model) { return Collect(model, &WheelTrack::GetVolumes); }


class WheelTrackTest : public ::testing::Test
{
protected:
    // Four steps: samples 10, a rest, 12, 13 at high, low, medium, high.
    void SetUp() override
    {
        m_track.SetSounds(Ints({10, -1, 12, 13}));
        m_track.SetVolumes(Ints({255, 65, 130, 255}));
    }

    // The order of these members matters: m_installed takes the address of m_sound, and
    // destruction runs backwards, so the track goes first and the fake last.
    RecordingSoundSystem m_sound;
    ScopedSoundSystem m_installed{&m_sound};
    WheelTrack m_track;
};

TEST(WheelTrackNew, HasOneRestAtHighVolumeAndDoesNotPlay)
{
    // A new track is not empty. Its single step is what lets other tests address step or position
    // 0 before any list is set.
    WheelTrack track;
    EXPECT_EQ(Sounds(track), std::vector<int>({-1}));
    EXPECT_EQ(Volumes(track), std::vector<int>({255}));
    EXPECT_EQ(track.GetSlotCount(), 1);
    EXPECT_EQ(track.GetLoopCount(), 1);
    EXPECT_FALSE(track.IsPlaying());
}

TEST_F(WheelTrackTest, OneLoopPlaysEveryStepThenStopsTheLastSoundAndRewinds)
{
    m_track.SetLoopCount(1);
    ASSERT_TRUE(m_track.StartPlayback());
    EXPECT_TRUE(m_track.IsPlaying());
    // The end is noticed one Step late: the fourth call plays step 3 and the track still counts as
    // playing, and only the fifth finds no step left. One loop of four steps therefore takes five
    // calls.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(m_track.Step(0.25));
    }
    // Each step stops the one before, plays, then sets the volume. The rest
    // gets no channel, so the step after it has nothing to stop.
    const std::vector<SoundCall> fourSteps = {
        StopCall(-1), PlayCall(10, 0), VolumeCall(0, 255),
        StopCall(0),  PlayCall(-1, -1), VolumeCall(-1, 65),
        StopCall(-1), PlayCall(12, 1), VolumeCall(1, 130),
        StopCall(1),  PlayCall(13, 2), VolumeCall(2, 255),
    };
    EXPECT_EQ(m_sound.m_calls, fourSteps);
    EXPECT_TRUE(m_track.IsPlaying());

    EXPECT_TRUE(m_track.Step(0.25));
    // The end stops the last sound, and the one before it in case its stop
    // still lay ahead.
    std::vector<SoundCall> afterFifth = fourSteps;
    // Channel 1 is stopped twice, once before sample 13 and again here, older channel first.
    afterFifth.push_back(StopCall(1));
    afterFifth.push_back(StopCall(2));
    EXPECT_EQ(m_sound.m_calls, afterFifth);
    EXPECT_FALSE(m_track.IsPlaying());

    // Step on a finished track still answers true but sends nothing, so its result does not tell
    // whether the track plays.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(m_track.Step(0.25));
    }
    EXPECT_EQ(m_sound.m_calls, afterFifth);
    // Playing leaves the lists as they were.
    EXPECT_EQ(Sounds(m_track), std::vector<int>({10, -1, 12, 13}));
    EXPECT_EQ(Volumes(m_track), std::vector<int>({255, 65, 130, 255}));
}

TEST_F(WheelTrackTest, TwoLoopsPlayTheRingTwice)
{
    m_track.SetLoopCount(2);
    m_track.StartPlayback();
    for (int i = 0; i < 8; ++i) {
        m_track.Step(0.25);
    }
    // The ring wraps without an idle Step between the loops: the fifth call already plays sample
    // 10 again.
    EXPECT_EQ(m_sound.PlayedSamples(), std::vector<int>({10, -1, 12, 13, 10, -1, 12, 13}));
    EXPECT_TRUE(m_track.IsPlaying());
    const std::size_t callsAfterEight = m_sound.m_calls.size();

    m_track.Step(0.25);
    // The ninth Step adds just the two closing stops and no play; the tenth adds nothing.
    ASSERT_EQ(m_sound.m_calls.size(), callsAfterEight + 2);
    // Channels 0..5 went to the six sounding steps; the last was channel 5.
    EXPECT_EQ(m_sound.m_calls[callsAfterEight], StopCall(4));
    EXPECT_EQ(m_sound.m_calls.back(), StopCall(5));
    EXPECT_FALSE(m_track.IsPlaying());
    m_track.Step(0.25);
    EXPECT_EQ(m_sound.m_calls.size(), callsAfterEight + 2);
}

TEST_F(WheelTrackTest, NoPositiveLoopCountKeepsTheTrackSilent)
{
    for (int loops : {0, -1}) {
        SCOPED_TRACE(loops);
        m_track.SetLoopCount(loops);
        // StartPlayback answers true even though nothing starts, so a caller has to ask IsPlaying
        // to learn whether the track runs.
        EXPECT_TRUE(m_track.StartPlayback());
        EXPECT_FALSE(m_track.IsPlaying());
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(m_track.Step(0.25));
        }
        EXPECT_TRUE(m_sound.m_calls.empty());
    }
}

TEST_F(WheelTrackTest, LoopCountsBeyondWhatPlaybackCountsPlayTheLargestItCounts)
{
    // The count is clamped when it is set, so GetLoopCount reports what playback will use. The
    // last value is the largest 32-bit int, where adding one to it before comparing would
    // overflow.
    for (int loops : {kMaxLoopCount, kMaxLoopCount + 1, 2147483647}) {
        m_track.SetLoopCount(loops);
        EXPECT_EQ(m_track.GetLoopCount(), kMaxLoopCount) << loops;
    }
    m_track.SetLoopCount(7);
    EXPECT_EQ(m_track.GetLoopCount(), 7);
}

TEST_F(WheelTrackTest, StopPlaybackStopsTheLastTwoSoundsAndRestartBeginsAtStepZero)
{
    // No loop count is set, so the default of one loop applies; after four steps the track is
    // still playing and there is something to stop.
    m_track.StartPlayback();
    for (int i = 0; i < 4; ++i) {
        m_track.Step(0.0); // ends with sample 12 on channel 1, 13 on channel 2
    }
    // Marks where the calls of StopPlayback begin, which keeps the twelve calls of the four steps
    // out of the comparison.
    const std::size_t before = m_sound.m_calls.size();
    EXPECT_TRUE(m_track.StopPlayback());
    // Channel 1's stop was given for channel 2's beat, which may not have
    // come yet: stopped now, it fades at once.
    EXPECT_EQ(std::vector<SoundCall>(m_sound.m_calls.begin() + static_cast<std::ptrdiff_t>(before), m_sound.m_calls.end()),
              (std::vector<SoundCall>{StopCall(1), StopCall(2)}));
    EXPECT_FALSE(m_track.IsPlaying());

    m_sound.m_calls.clear();
    m_track.StartPlayback();
    m_track.Step(0.0);
    EXPECT_EQ(m_sound.PlayedSamples(), std::vector<int>({10}));
    // Rewound: the channel was forgotten, nothing left to stop.
    EXPECT_EQ(m_sound.m_calls.front(), StopCall(-1));
}

TEST_F(WheelTrackTest, CallsCarryTheCommandTimeSetByTheCaller)
{
    m_track.StartPlayback();
    m_sound.SetCommandTime(1.5);
    m_track.Step(0.0);
    m_sound.ClearCommandTime();
    m_track.Step(0.0);
    // Each Step makes three calls: 0 to 2 belong to the first and carry 1.5, 3 to 5 to the second.
    // Call 3 has to equal a stop without a time, so the cleared time must not linger.
    ASSERT_EQ(m_sound.m_calls.size(), 6u);
    EXPECT_EQ(m_sound.m_calls[1], AtTime(PlayCall(10, 0), 1.5));
    EXPECT_EQ(m_sound.m_calls[2], AtTime(VolumeCall(0, 255), 1.5));
    EXPECT_EQ(m_sound.m_calls[3], StopCall(0));
}

TEST_F(WheelTrackTest, WithoutASoundSystemTheTrackKeepsItsBeatSilently)
{
    // Replaces the fixture's fake with null for this test. The steps must still be counted, so the
    // track ends on the fifth Step just as it does with sound.
    ScopedSoundSystem none(nullptr);
    m_track.StartPlayback();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(m_track.Step(0.25));
    }
    EXPECT_TRUE(m_track.IsPlaying());
    EXPECT_TRUE(m_track.Step(0.25));
    EXPECT_FALSE(m_track.IsPlaying());
    EXPECT_TRUE(m_sound.m_calls.empty());
}

TEST_F(WheelTrackTest, ShrinkingTheRingWhilePlayingEndsTheLoopWithoutReadingPastTheEnd)
{
    m_track.StartPlayback();
    m_track.Step(0.0);
    m_track.Step(0.0);
    m_track.Step(0.0); // next step would be 3
    // The next index, 3, now lies beyond the two steps left. The end test has to hold for an index
    // past the count, not just equal to it, or Step would read outside the lists.
    m_track.SetSlotCount(2);
    EXPECT_TRUE(m_track.Step(0.0));
    EXPECT_FALSE(m_track.IsPlaying());
    EXPECT_EQ(m_sound.PlayedSamples(), std::vector<int>({10, -1, 12}));
    // Sample 10 took channel 0 and the rest none, so sample 12 is on channel 1, the last one to
    // stop.
    EXPECT_EQ(m_sound.m_calls.back(), StopCall(1));
}

TEST_F(WheelTrackTest, AnEmptyRingPlaysNothingAndStillFinishes)
{
    // With no steps, every Step uses up a whole loop: the first leaves one of the two, the second
    // ends playback.
    m_track.SetSlotCount(0);
    m_track.SetLoopCount(2);
    m_track.StartPlayback();
    EXPECT_TRUE(m_track.Step(0.0));
    EXPECT_TRUE(m_track.IsPlaying());
    EXPECT_TRUE(m_track.Step(0.0));
    EXPECT_FALSE(m_track.IsPlaying());
    EXPECT_EQ(m_sound.CallsOf(SoundCall::kPlay).size(), 0u);
}

TEST(WheelTrackSlotCount, BringsBothListsToExactlyTheNewCount)
{
    struct Case
    {
        int count;
        std::vector<int> sounds;
        std::vector<int> volumes;
    };
    // After File > New: one rest, but the five volumes of the old rhythm.
    const Case cases[] = {
        {3, {-1, -1, -1}, {255, 65, 130}},
        {5, {-1, -1, -1, -1, -1}, {255, 65, 130, 255, 65}},
        {7, {-1, -1, -1, -1, -1, -1, -1}, {255, 65, 130, 255, 65, 255, 255}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        WheelTrack track;
        // A volume list longer than the sound list is kept whole, so growing to 3 steps brings
        // back the old 255, 65, 130. Growing to 7 uses all five and pads two with 255.
        track.SetVolumes(Ints({255, 65, 130, 255, 65}));
        track.SetSounds(Ints({-1}));
        EXPECT_TRUE(track.SetSlotCount(c.count));
        EXPECT_EQ(Sounds(track), c.sounds);
        EXPECT_EQ(Volumes(track), c.volumes);
        EXPECT_EQ(track.GetSlotCount(), c.count);
    }
}

TEST(WheelTrackSlotCount, KeepsExistingStepsAndRefusesANegativeCount)
{
    WheelTrack track;
    track.SetSounds(Ints({4, 5, 6}));
    track.SetVolumes(Ints({65, 130, 255}));
    // Growing appends rests at 255 and shrinking cuts from the end, so the steps that remain keep
    // their index.
    EXPECT_TRUE(track.SetSlotCount(5));
    EXPECT_EQ(Sounds(track), std::vector<int>({4, 5, 6, -1, -1}));
    EXPECT_EQ(Volumes(track), std::vector<int>({65, 130, 255, 255, 255}));
    EXPECT_TRUE(track.SetSlotCount(2));
    EXPECT_EQ(Sounds(track), std::vector<int>({4, 5}));
    EXPECT_EQ(Volumes(track), std::vector<int>({65, 130}));
    // The refusal must come before either list is touched, or sounds and volumes could end up with
    // different lengths.
    EXPECT_FALSE(track.SetSlotCount(-1));
    EXPECT_EQ(Sounds(track), std::vector<int>({4, 5}));
    EXPECT_EQ(Volumes(track), std::vector<int>({65, 130}));
}

TEST(WheelTrackLists, ShortVolumeListsArePaddedSoEveryStepHasAVolume)
{
    RecordingSoundSystem sound;
    ScopedSoundSystem installed(&sound);
    WheelTrack track;
    // Padding works from both sides: SetSounds extends a volume list that has become too short,
    // and SetVolumes extends one that is handed over short. Four volumes for three steps stay as
    // given.
    track.SetVolumes(Ints({65}));
    track.SetSounds(Ints({1, 2, 3}));
    EXPECT_EQ(Volumes(track), std::vector<int>({65, 255, 255}));
    track.SetVolumes(Ints({130, 130}));
    EXPECT_EQ(Volumes(track), std::vector<int>({130, 130, 255}));
    track.SetVolumes(Ints({65, 65, 65, 65}));
    EXPECT_EQ(Volumes(track), std::vector<int>({65, 65, 65, 65}));

    // An empty list is the extreme case of a short one: all three steps must play at 255.
    track.SetVolumes(Ints({}));
    track.StartPlayback();
    for (int i = 0; i < 3; ++i) {
        track.Step(0.0);
    }
    const std::vector<SoundCall> volumes = sound.CallsOf(SoundCall::kSetVolume);
    ASSERT_EQ(volumes.size(), 3u);
    for (const SoundCall& call : volumes) {
        EXPECT_EQ(call.m_volume, 255);
    }
}

TEST(WheelTrackLists, GettersAppendToTheCallersList)
{
    WheelTrack track;
    track.SetSounds(Ints({7, 8}));
    track.SetVolumes(Ints({65, 130}));
    // Both lists already hold an element, which the getters must leave in front. A caller who
    // wants the track's values alone has to pass an empty list.
    wxArrayInt sounds = Ints({1});
    wxArrayInt volumes = Ints({2});
    EXPECT_TRUE(track.GetSounds(sounds));
    EXPECT_TRUE(track.GetVolumes(volumes));
    EXPECT_EQ(ToVector(sounds), std::vector<int>({1, 7, 8}));
    EXPECT_EQ(ToVector(volumes), std::vector<int>({2, 65, 130}));
}

TEST_F(WheelTrackTest, PositionsAddressStepsInPlayingOrder)
{
    // Position p >= 1 of four steps is step 4 - p; position 0 is step 0.
    const int stepOfPosition[] = {0, 3, 2, 1};
    const int sounds[] = {10, -1, 12, 13};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(m_track.StepOfPosition(p), stepOfPosition[p]);
        EXPECT_EQ(m_track.GetSoundAtPosition(p), sounds[stepOfPosition[p]]);
    }
    // Position 1 is step 3, so 20 replaces sample 13 there; position 3 is step 1, which goes from
    // 255 to 65 only in appearance, as it held 65 already.
    EXPECT_TRUE(m_track.SetSoundAtPosition(20, 1));
    EXPECT_TRUE(m_track.SetVolumeAtPosition(65, 3));
    EXPECT_EQ(Sounds(m_track), std::vector<int>({10, -1, 12, 20}));
    EXPECT_EQ(Volumes(m_track), std::vector<int>({255, 65, 130, 255}));
    EXPECT_EQ(m_track.GetVolumeAtPosition(3), 65);
    EXPECT_EQ(m_track.GetVolumeAtStep(1), 65);
    // Position 2 of four is step 2 in both numberings; its 130 goes up to 255.
    EXPECT_TRUE(m_track.CycleVolumeAtPosition(2));
    EXPECT_EQ(m_track.GetVolumeAtStep(2), 255);
}

TEST_F(WheelTrackTest, SettingASoundPutsItsStepBackToHighVolume)
{
    // Step 1 held 65 and returns to 255 with its new sample. Whoever sets both has to set the
    // sound first, or the volume is lost.
    EXPECT_TRUE(m_track.SetSoundAtStep(7, 1));
    EXPECT_EQ(m_track.GetSoundAtStep(1), 7);
    EXPECT_EQ(m_track.GetVolumeAtStep(1), 255);
    EXPECT_TRUE(m_track.SetVolumeAtPosition(130, 2));
    // Even setting a rest resets the volume, here from 130 to 255.
    EXPECT_TRUE(m_track.SetSoundAtPosition(-1, 2));
    EXPECT_EQ(m_track.GetVolumeAtStep(2), 255);
    EXPECT_EQ(m_track.GetSoundAtStep(2), -1);
}

TEST(WheelTrackVolume, CyclesHighLowMediumHigh)
{
    WheelTrack track;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(track.CycleVolumeAtPosition(0));
        seen.push_back(track.GetVolumeAtPosition(0));
    }
    EXPECT_EQ(seen, std::vector<int>({65, 130, 255}));
}

TEST(WheelTrackVolume, ValuesBetweenLevelsGoUpAndValuesBelowLowAreRefused)
{
    struct Case
    {
        int from;
        bool answer;
        int to;
    };
    // From 255 upwards the cycle wraps to 65; below that it goes to the next higher level, so 129
    // gives 130, while 130 and 254 give 255. Under 65 it answers false and leaves the value.
    const Case cases[] = {
        {255, true, 65}, {400, true, 65}, {254, true, 255}, {130, true, 255}, {129, true, 130},
        {65, true, 130}, {64, false, 64}, {0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        WheelTrack track;
        // The setter accepts values that are no level, such as 254 or 0, which is why the cycle
        // has to cope with them.
        ASSERT_TRUE(track.SetVolumeAtStep(c.from, 0));
        EXPECT_EQ(track.CycleVolumeAtStep(0), c.answer);
        EXPECT_EQ(track.GetVolumeAtStep(0), c.to);
    }
}

TEST_F(WheelTrackTest, BadArgumentsAnswerFalseAndChangeNothing)
{
    struct Case
    {
        const char* name;
        // Taking the track as an argument lets one table hold calls with different parameters,
        // each run later on the fixture's track.
        std::function<bool(WheelTrack&)> call;
    };
    const Case cases[] = {
        {"sample -2 at a step", [](WheelTrack& t) { return t.SetSoundAtStep(-2, 0); }},
        {"sample -2 at a position", [](WheelTrack& t) { return t.SetSoundAtPosition(-2, 1); }},
        {"volume -1 at a step", [](WheelTrack& t) { return t.SetVolumeAtStep(-1, 0); }},
        {"volume -1 at a position", [](WheelTrack& t) { return t.SetVolumeAtPosition(-1, 1); }},
        {"sound at step -1", [](WheelTrack& t) { return t.SetSoundAtStep(5, -1); }},
        {"sound at step 4", [](WheelTrack& t) { return t.SetSoundAtStep(5, 4); }},
        {"sound at position 4", [](WheelTrack& t) { return t.SetSoundAtPosition(5, 4); }},
        {"volume at step 4", [](WheelTrack& t) { return t.SetVolumeAtStep(130, 4); }},
        {"volume at position -1", [](WheelTrack& t) { return t.SetVolumeAtPosition(130, -1); }},
        {"cycle at step 4", [](WheelTrack& t) { return t.CycleVolumeAtStep(4); }},
        {"cycle at position -1", [](WheelTrack& t) { return t.CycleVolumeAtPosition(-1); }},
        {"slot count -1", [](WheelTrack& t) { return t.SetSlotCount(-1); }},
    };
    // All cases share one track, so the lists are compared in full after each call, which shows a
    // change under the name of the call that made it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call(m_track));
        EXPECT_EQ(Sounds(m_track), std::vector<int>({10, -1, 12, 13}));
        EXPECT_EQ(Volumes(m_track), std::vector<int>({255, 65, 130, 255}));
    }
    for (int outside : {-1, 4, 100}) {
        SCOPED_TRACE(outside);
        // For a sound, -1 is also the value of a rest, so the answer alone does not tell a rest
        // from a bad index. For a volume it is unambiguous, since the setters refuse negative
        // values.
        EXPECT_EQ(m_track.GetSoundAtStep(outside), -1);
        EXPECT_EQ(m_track.GetSoundAtPosition(outside), -1);
        EXPECT_EQ(m_track.GetVolumeAtStep(outside), -1);
        EXPECT_EQ(m_track.GetVolumeAtPosition(outside), -1);
    }
}

TEST(SlotOrder, IndexConversionIsItsOwnInverse)
{
    // Four slots: wheel slot 0 sounds first, then 3, 2, 1.
    const int playOrder[] = {0, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ConvertSlotIndex(i, 4), playOrder[i]);
    }
    // Index 0 maps to itself and any other i to n - i, so for n = 5 index 2 becomes 3 and then 2
    // again. One function thus converts in both directions.
    for (int n = 1; n <= 16; ++n) {
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(ConvertSlotIndex(ConvertSlotIndex(i, n), n), i) << i << " of " << n;
        }
    }
    EXPECT_EQ(ConvertSlotIndex(0, 1), 0);
    // An index outside 0..n-1 gives -1, and with no slots even 0 is outside.
    EXPECT_EQ(ConvertSlotIndex(-1, 4), -1);
    EXPECT_EQ(ConvertSlotIndex(4, 4), -1);
    EXPECT_EQ(ConvertSlotIndex(0, 0), -1);
}

TEST(SlotOrder, PlayOrderVolumesBecomeWheelOrderForThePicture)
{
    EXPECT_EQ(ToVector(ConvertSlotOrder(Ints({255, 65, 130, 255}))), std::vector<int>({255, 255, 130, 65}));
    // The first element stays and the rest is reversed: 2 and 5 trade places, as do 3 and 4. With
    // an even count the middle element stays too, like the 130 above.
    EXPECT_EQ(ToVector(ConvertSlotOrder(Ints({1, 2, 3, 4, 5}))), std::vector<int>({1, 5, 4, 3, 2}));
    EXPECT_EQ(ToVector(ConvertSlotOrder(Ints({7}))), std::vector<int>({7}));
    EXPECT_TRUE(ConvertSlotOrder(Ints({})).IsEmpty());
    const wxArrayInt list = Ints({3, 1, 4, 1, 5, 9});
    EXPECT_EQ(ToVector(ConvertSlotOrder(ConvertSlotOrder(list))), ToVector(list));
}

TEST(SlotOrder, PictureAndTrackAgreeOnEverySlotAfterLoadingVolumes)
{
    // The panel hands the picture the converted list and the track the list
    // as read; the same wheel slot must then show and play the same volume.
    const wxArrayInt playOrder = Ints({255, 65, 130, 255});
    WheelDisplay display;
    WheelTrack track;
    display.SetSlotCount(4);
    track.SetSlotCount(4);
    EXPECT_TRUE(display.SetVolumes(ConvertSlotOrder(playOrder)));
    EXPECT_TRUE(track.SetVolumes(playOrder));

    wxArrayInt shown;
    display.GetVolumes(shown);
    EXPECT_EQ(ToVector(shown), std::vector<int>({255, 255, 130, 65}));
    for (int slot = 0; slot < 4; ++slot) {
        // A wheel slot is a position of the track, not a step: slot 3 reads step 1, so both sides
        // give 65.
        EXPECT_EQ(display.GetVolume(slot), track.GetVolumeAtPosition(slot)) << "wheel slot " << slot;
    }
    // A click on a slot steps both models alike.
    EXPECT_TRUE(display.CycleVolume(3));
    EXPECT_TRUE(track.CycleVolumeAtPosition(3));
    // Slot 3 stood at 65 in both models, and one cycle takes each to 130.
    EXPECT_EQ(display.GetVolume(3), 130);
    EXPECT_EQ(track.GetVolumeAtPosition(3), 130);
}

} // namespace
