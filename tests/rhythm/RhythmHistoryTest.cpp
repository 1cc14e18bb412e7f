// SPDX-License-Identifier: MIT
#include "RhythmHistory.h"

#include "RhythmExamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Four slots with sounds and mixed volumes, tempo 250, loops 2.
Rhythm FourSounds()
{
    // Pictures are in display order but samples and volumes in play order, which runs 0, 3, 2, 1.
    // So picture 5 at place 1 belongs to sample 4, the last in its list.
    return MakeRhythm(250, {Wheel(2, {3, 5, 7, 9}, {2, 8, 6, 4}, {255, 65, 130, 255})});
}

// The helpers take the rhythm by value and return the changed copy, so calls can be nested and the
// original stays usable as the expected value. A wheel index out of range throws.
Rhythm WithWheel(Rhythm rhythm, std::size_t m, WheelRhythm wheel)
{
    rhythm.m_wheels.at(m) = std::move(wheel);
    return rhythm;
}

Rhythm WithTempo(Rhythm rhythm, int tempo)
{
    rhythm.m_tempo = tempo;
    return rhythm;
}

Rhythm WithLoops(Rhythm rhythm, std::size_t m, int loops)
{
    rhythm.m_wheels.at(m).m_loopCount = loops;
    return rhythm;
}

// The history reports a rhythm to show through its callback, and the fixture collects these in
// order. Since `shown` is built after `history`, the callback may run only once both exist.
class RhythmHistoryTest : public ::testing::Test
{
protected:
    RhythmHistory history{[this](const Rhythm& rhythm) { shown.push_back(rhythm); }};
    std::vector<Rhythm> shown;
};

TEST_F(RhythmHistoryTest, ShrinkingAndGrowingAWheelUndoesBackToItsSounds)
{
    const Rhythm four = FourSounds();
    const Rhythm one = WithWheel(four, 0, Wheel(2, {3}, {2}, {255}));
    // Slots that are added back come as rests, with picture 0, sample -1 and volume 255. Only undo
    // can bring the lost sounds back.
    const Rhythm emptyFour = WithWheel(four, 0, Wheel(2, {3, 0, 0, 0}, {2, -1, -1, -1}, {255, 255, 255, 255}));
    history.Reset(four);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.GetUndoLabel(), "&Undo\tCtrl+Z");
    ASSERT_TRUE(history.Record(one));
    ASSERT_TRUE(history.Record(emptyFour));
    // Both edits carry the same label but stay two steps, as the two undos below show.
    EXPECT_EQ(history.GetUndoLabel(), "&Undo Slot Count\tCtrl+Z");
    EXPECT_TRUE(shown.empty()) << "an edit is already on the screen";

    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(history.Undo());
    // Undo hands over the rhythm it returns to, so the starting rhythm comes last and `emptyFour`
    // is absent.
    EXPECT_EQ(shown, (std::vector<Rhythm>{one, four}));
    EXPECT_EQ(history.GetCurrent(), four);
    EXPECT_EQ(history.GetRedoLabel(), "&Redo Slot Count\tCtrl+Shift+Z");

    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(shown, (std::vector<Rhythm>{one, four, one, emptyFour}));
    EXPECT_EQ(history.GetRedoLabel(), "&Redo\tCtrl+Shift+Z");

    // A new edit after an undo drops what could have been redone.
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Record(WithTempo(one, 300)));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.GetUndoLabel(), "&Undo Tempo\tCtrl+Z");
}

TEST_F(RhythmHistoryTest, AnEditThatChangesNothingIsNotStored)
{
    history.Reset(FourSounds());
    // The return value tells whether the edit was taken; an equal rhythm adds no step.
    EXPECT_FALSE(history.Record(FourSounds()));
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(RhythmHistoryTest, ATempoDragOrATypedLoopCountIsOneStep)
{
    const Rhythm start = MakeRhythm(250, {Wheel(1, {0}, {-1}, {255}), Wheel(1, {0}, {-1}, {255})});
    history.Reset(start);
    // Each call reports a change, yet the three together make one step, and a single undo leads
    // from 280 back to 250.
    for (int tempo : {260, 270, 280}) {
        ASSERT_TRUE(history.Record(WithTempo(start, tempo)));
    }
    const Rhythm slower = WithTempo(start, 280);
    EXPECT_FALSE(history.Record(WithLoops(slower, 0, 1))) << "loops were 1 already";
    // Typing 123 passes through 12 on the way, and both belong to one step.
    ASSERT_TRUE(history.Record(WithLoops(slower, 0, 12)));
    ASSERT_TRUE(history.Record(WithLoops(slower, 0, 123)));
    // Another wheel's loops are another step.
    ASSERT_TRUE(history.Record(WithLoops(WithLoops(slower, 0, 123), 1, 4)));

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.GetCurrent(), WithLoops(slower, 0, 123));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.GetCurrent(), slower);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.GetCurrent(), start);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(RhythmHistoryTest, ASaveSplitsContinuedEditsSoUndoReachesTheSavedRhythm)
{
    const Rhythm start = FourSounds();
    history.Reset(start);
    ASSERT_TRUE(history.Record(WithTempo(start, 300)));
    // Without this mark the next tempo edits would join the one before it, and undo would jump
    // from 340 straight to 250, past the saved 300.
    history.MarkSaved();
    ASSERT_TRUE(history.Record(WithTempo(start, 320)));
    ASSERT_TRUE(history.Record(WithTempo(start, 340)));

    // The drag after the save is one step of its own, back to the saved tempo.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.GetCurrent(), WithTempo(start, 300));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.GetCurrent(), start);
    EXPECT_FALSE(history.CanUndo());

    // New or Open: nothing to undo or redo.
    history.Reset(MakeRhythm(250, {Wheel(1, {0}, {-1}, {255})}));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(RhythmHistoryNames, AnEditIsNamedByWhatItChanged)
{
    const Rhythm four = FourSounds();
    struct Case
    {
        const char* expected;
        Rhythm after;
    };
    Rhythm twoWheels = four;
    twoWheels.m_wheels.push_back(Wheel(1, {0}, {-1}, {255}));
    // One edit can touch several things, and the name goes to the leading one: fewer slots also
    // means fewer sounds, but is a slot count. The first sound case also changes a volume from 130
    // to 255 and is still a sound; the second changes only a sample, with the pictures left alone.
    const Case cases[] = {
        {"Wheel Count", twoWheels},
        {"Tempo", WithTempo(four, 400)},
        {"Slot Count", WithWheel(four, 0, Wheel(2, {3}, {2}, {255}))},
        {"Sound", WithWheel(four, 0, Wheel(2, {3, 5, 1, 9}, {2, 8, 0, 4}, {255, 65, 255, 255}))},
        {"Sound", WithWheel(four, 0, Wheel(2, {3, 5, 7, 9}, {2, 8, 6, -1}, {255, 65, 130, 255}))},
        {"Volume", WithWheel(four, 0, Wheel(2, {3, 5, 7, 9}, {2, 8, 6, 4}, {255, 65, 130, 65}))},
        {"Loops", WithLoops(four, 0, 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RhythmHistory::DescribeEdit(four, c.after), c.expected);
    }
}

} // namespace
