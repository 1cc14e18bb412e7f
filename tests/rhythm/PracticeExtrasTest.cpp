// SPDX-License-Identifier: MIT
// The practice settings in the extras block: each key read into the value
// and written back, damage dropping the whole block, and a rhythm without
// practice settings writing the file it always wrote.
#include "RhythmReader.h"
#include "RhythmWriter.h"

#include "RhythmExamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Two wheels of one slot each; the block starts on line 9.
std::string TwoWheels()
{
    // The wheel count and the tempo come first, then for each wheel its slots and loops, followed
    // by picture, sample and volume for its slot. That makes twelve lines, which the line numbers
    // in the expected warnings depend on.
    return Lines({"2", "250", "1", "1", "1", "0", "255", "1", "1", "2", "3", "255"});
}

// Practice lines go straight after the section header, so a case lists only its own keys. The
// damage test cuts the first two lines off again by their exact text, so a change to them here has
// to be made there too.
std::string Block(std::initializer_list<const char*> practiceLines)
{
    return Lines({"[extras]", "version=1", "[practice]"}) + Lines(practiceLines);
}

TEST(PracticeExtras, EachKeyIsReadIntoTheValue)
{
    struct Case
    {
        const char* name;
        std::string block;
        // Starting from the defaults means that a key missing from the block must leave its
        // setting untouched, and a case fails if reading one key disturbs another.
        std::function<void(PracticeSettings&)> expect; // applied to the defaults
    };
    const Case cases[] = {
        {"count-in of two bars of 3", Block({"countin=2", "countin_beats=3"}),
         [](PracticeSettings& p) {
             p.m_countInBars = 2;
             p.m_countInBeats = 3;
         }},
        {"click levels", Block({"click=medium"}), [](PracticeSettings& p) { p.m_click = ClickLevel::kMedium; }},
        {"click high", Block({"click=high"}), [](PracticeSettings& p) { p.m_click = ClickLevel::kHigh; }},
        {"trainer 40 to 80 by 4 every 2", Block({"trainer=on", "trainer_from=40", "trainer_to=80", "trainer_every=2"}),
         [](PracticeSettings& p) {
             p.m_trainer = true;
             // Tempos are held as whole hundredths: 40 in the file becomes 4000, and 90.5 in the
             // next case becomes 9050.
             p.m_trainerFrom = 4000;
             p.m_trainerTo = 8000;
             p.m_trainerEvery = 2;
         }},
        {"trainer in hundredths, slowing down", Block({"trainer_from=90.5", "trainer_to=37.5", "trainer_step=0.25"}),
         [](PracticeSettings& p) {
             // A start above the end is accepted, which makes the trainer slow down.
             p.m_trainerFrom = 9050;
             p.m_trainerTo = 3750;
             p.m_trainerStep = 25;
         }},
        {"drill of wheel 2, click silent too",
         Block({"drill=on", "drill_sounding=2", "drill_silent=3", "drill_wheels=2", "drill_click=off"}),
         [](PracticeSettings& p) {
             p.m_drill = true;
             p.m_drillSounding = 2;
             p.m_drillSilent = 3;
             // The file counts wheels from 1 and the value from 0, so `drill_wheels=2` gives index
             // 1. The next case shows that the list is kept in ascending order whatever order the
             // file has.
             p.m_drillWheels = {1};
             p.m_drillClick = false;
         }},
        {"drill wheels in any order", Block({"drill_wheels=2,1"}), [](PracticeSettings& p) { p.m_drillWheels = {0, 1}; }},
        {"unknown keys passed over", Block({"metronome=loud", "countin=1"}),
         [](PracticeSettings& p) { p.m_countInBars = 1; }},
        {"beside other sections",
         Lines({"[extras]", "version=1", "[wheel 2]", "turn=3", "[practice]", "click=low", "[rhythm]", "tempo=240"}),
         [](PracticeSettings& p) { p.m_click = ClickLevel::kLow; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm;
        ASSERT_TRUE(RhythmReader::Parse(TwoWheels() + c.block, rhythm));
        // An unknown key such as `metronome` must not even raise a warning, or a file with
        // additional keys would lose its block.
        EXPECT_EQ(rhythm.m_extrasWarning, "");
        PracticeSettings expected;
        c.expect(expected);
        EXPECT_EQ(rhythm.m_practice, expected);
    }
}

TEST(PracticeExtras, ADamagedSettingDropsTheBlock)
{
    struct Case
    {
        const char* name;
        std::string block;
        const char* warning; // a part of it
    };
    // Several cases sit just outside a limit: 19.99 and 400.01 miss the range of 20 to 400 by a
    // hundredth, and 17 beats and 65 cycles are one more than the 16 and 64 that the writing test
    // below reads back.
    const Case cases[] = {
        {"count-in of 3 bars", Block({"countin=3"}), "line 18: the practice setting countin does not take \"3\""},
        {"count-in of 0 bars written", Block({"countin=0"}), "countin does not take"},
        {"17 beats a bar", Block({"countin_beats=17"}), "countin_beats does not take"},
        {"click level unknown", Block({"click=loud"}), "click does not take"},
        {"trainer yes", Block({"trainer=yes"}), "trainer does not take"},
        {"trainer below 20 BPM", Block({"trainer_from=19.99"}), "trainer_from does not take"},
        {"trainer above 400 BPM", Block({"trainer_to=400.01"}), "trainer_to does not take"},
        {"a step of 0", Block({"trainer_step=0"}), "trainer_step does not take"},
        {"every 0 cycles", Block({"trainer_every=0"}), "trainer_every does not take"},
        {"65 silent cycles", Block({"drill_silent=65"}), "drill_silent does not take"},
        {"a wheel the file has not", Block({"drill_wheels=3"}), "drill_wheels does not take"},
        {"a wheel twice", Block({"drill_wheels=1,1"}), "drill_wheels does not take"},
        {"an empty wheel list", Block({"drill_wheels="}), "drill_wheels does not take"},
        {"a key twice", Block({"click=low", "click=low"}), "line 19: the practice setting click comes twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm;
        ASSERT_TRUE(RhythmReader::Parse(TwoWheels() + Lines({"[extras]", "version=1", "[wheel 1]", "turn=2"}) +
                                            c.block.substr(std::string("[extras]\r\nversion=1\r\n").size()),
                                        rhythm));
        EXPECT_NE(rhythm.m_extrasWarning.find(c.warning), std::string::npos) << rhythm.m_extrasWarning;
        // The whole block is left out, the wheel's turn with it.
        EXPECT_EQ(rhythm.m_practice, PracticeSettings());
        // The block asked for a turn of 2, so the default here proves that it was not kept.
        EXPECT_EQ(rhythm.m_wheels[0].m_turnBeats, kTurnFollowsSlots);
    }
}

TEST(PracticeExtras, WrittenOnlyWhereNotTheDefaultAndReadBack)
{
    // The unchanged rhythm must come back as exactly the text it was read from. That text then
    // serves as the prefix for each case below, so a failure here would make those comparisons
    // meaningless.
    Rhythm plainRhythm;
    ASSERT_TRUE(RhythmReader::Parse(TwoWheels(), plainRhythm));
    std::string plain;
    ASSERT_TRUE(RhythmWriter::Format(plainRhythm, plain));
    ASSERT_EQ(plain, TwoWheels());

    struct Case
    {
        const char* name;
        std::function<void(PracticeSettings&)> change;
        std::string block; // "" for none
    };
    // The expected blocks also fix the form of the output: keys come in one set order, and numbers
    // carry no needless zeros, so 4000 is written as 40, 3750 as 37.5 and a step of 1 as 0.01.
    const Case cases[] = {
        {"defaults", [](PracticeSettings&) {}, ""},
        {"count-in", [](PracticeSettings& p) { p.m_countInBars = 1; }, Block({"countin=1"})},
        {"the teacher's session",
         [](PracticeSettings& p) {
             p.m_countInBars = 1;
             p.m_click = ClickLevel::kMedium;
             p.m_trainer = true;
             p.m_trainerFrom = 4000;
             p.m_trainerTo = 8000;
             p.m_trainerEvery = 2;
             p.m_drill = true;
         },
         Block({"countin=1", "click=medium", "trainer=on", "trainer_from=40", "trainer_to=80", "trainer_every=2",
                "drill=on"})},
        {"hundredths and wheels",
         [](PracticeSettings& p) {
             p.m_countInBeats = 16;
             p.m_trainerFrom = 3750;
             p.m_trainerStep = 1;
             p.m_drillSounding = 64;
             // Indices 0 and 1 are written as `1,2`.
             p.m_drillWheels = {0, 1};
             p.m_drillClick = false;
         },
         Block({"countin_beats=16", "trainer_from=37.5", "trainer_step=0.01", "drill_sounding=64", "drill_wheels=1,2",
                "drill_click=off"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm = plainRhythm;
        c.change(rhythm.m_practice);
        std::string text;
        ASSERT_TRUE(RhythmWriter::Format(rhythm, text));
        // Comparing the whole text catches a default that is written needlessly, which reading
        // back alone would not reveal.
        EXPECT_EQ(text, plain + c.block);
        Rhythm back;
        ASSERT_TRUE(RhythmReader::Parse(text, back));
        // Equality covers the practice settings as well as the wheels, so a setting lost on either
        // side shows here.
        EXPECT_EQ(back, rhythm);
        EXPECT_EQ(back.m_extrasWarning, "");
    }

    // A value the block could not give back is not written at all.
    Rhythm beyond = plainRhythm;
    // Index 2 would be written as wheel 3, which the reader refuses for a rhythm of two wheels.
    beyond.m_practice.m_drillWheels = {2};
    std::string text;
    EXPECT_FALSE(RhythmWriter::Format(beyond, text));
}

// The settings are part of the rhythm: a change makes another value.
TEST(PracticeExtras, EachSettingTakesPartInEquality)
{
    // Each entry changes one setting to something other than its default; an entry equal to the
    // default would fail. A setting added to `PracticeSettings` needs an entry of its own here, or
    // nothing notices when the comparison omits it.
    const std::function<void(PracticeSettings&)> changes[] = {
        [](PracticeSettings& p) { p.m_countInBars = 2; },     [](PracticeSettings& p) { p.m_countInBeats = 3; },
        [](PracticeSettings& p) { p.m_click = ClickLevel::kLow; }, [](PracticeSettings& p) { p.m_trainer = true; },
        [](PracticeSettings& p) { p.m_trainerFrom = 4000; },  [](PracticeSettings& p) { p.m_trainerTo = 8000; },
        [](PracticeSettings& p) { p.m_trainerStep = 100; },   [](PracticeSettings& p) { p.m_trainerEvery = 2; },
        [](PracticeSettings& p) { p.m_drill = true; },        [](PracticeSettings& p) { p.m_drillSounding = 2; },
        [](PracticeSettings& p) { p.m_drillSilent = 2; },     [](PracticeSettings& p) { p.m_drillWheels = {0}; },
        [](PracticeSettings& p) { p.m_drillClick = false; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // A fresh copy each time keeps the changes from adding up, so every inequality rests on a
        // single setting.
        Rhythm changed = ExampleRhythm();
        changes[i](changed.m_practice);
        EXPECT_NE(changed, ExampleRhythm()) << "change " << i;
    }
}

} // namespace

// The span belongs to `Rhythm` itself and not to its practice settings, so it has its own test of
// reading, writing, equality and damage.
TEST(PracticeExtras, SameSpanIsARhythmSetting)
{
    // Read from the rhythm section, beside the tempo, and written back there.
    Rhythm rhythm;
    ASSERT_TRUE(RhythmReader::Parse(TwoWheels() + Lines({"[extras]", "version=1", "[rhythm]", "span=same"}), rhythm));
    EXPECT_EQ(rhythm.m_extrasWarning, "");
    EXPECT_TRUE(rhythm.m_sameSpan);
    std::string written;
    ASSERT_TRUE(RhythmWriter::Format(rhythm, written));
    EXPECT_EQ(written, TwoWheels() + Lines({"[extras]", "version=1", "[rhythm]", "span=same"}));
    Rhythm other = rhythm;
    // Only this flag differs now, so the inequality shows that it takes part in the comparison.
    other.m_sameSpan = false;
    EXPECT_NE(other, rhythm);

    struct Case
    {
        const char* name;
        const char* value;
        const char* warning;
    };
    const Case damaged[] = {
        {"a span other than same", "span=own", "a span is not \"same\""},
        {"an empty span", "span=", "a span is not \"same\""},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        Rhythm read;
        // As with the practice settings, a damaged span leaves a readable rhythm and a warning,
        // with the flag at false.
        ASSERT_TRUE(RhythmReader::Parse(TwoWheels() + Lines({"[extras]", "version=1", "[rhythm]", c.value}), read));
        EXPECT_NE(read.m_extrasWarning.find(c.warning), std::string::npos) << read.m_extrasWarning;
        EXPECT_FALSE(read.m_sameSpan);
    }
    // Repeating the key is damage even when both values agree.
    Rhythm twice;
    ASSERT_TRUE(RhythmReader::Parse(
        TwoWheels() + Lines({"[extras]", "version=1", "[rhythm]", "span=same", "span=same"}), twice));
    EXPECT_NE(twice.m_extrasWarning.find("two spans"), std::string::npos) << twice.m_extrasWarning;
}
