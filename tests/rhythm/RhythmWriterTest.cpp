// SPDX-License-Identifier: MIT
#include "RhythmWriter.h"
#include "RhythmTempo.h"

#include "RhythmExamples.h"
#include "RhythmReader.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

// Compares with ExampleText() as one whole string, so a changed line end or a missing last line
// fails here even where the reader would still accept the text.
TEST(RhythmWriter, FormatsTheExampleByteForByte)
{
    std::string text;
    ASSERT_TRUE(RhythmWriter::Format(ExampleRhythm(), text));
    EXPECT_EQ(ExampleText(), text);
}

// Three wheels of different sizes, every volume, rests in every list and a
// loop count box that held no number (-1).
Rhythm ThreeWheels()
{
    // Each Wheel takes its loop count, icons, samples and volumes. The sizes are 5, 3 and 16
    // slots. Tests below rely on them and on the tempo 180: changing either also means changing
    // the line sum in the next test and the text replaced in the tempo test.
    return MakeRhythm(180, {Wheel(4, {3, 0, 5, 0, 7}, {2, 6, -1, 4, -1}, {255, 65, 130, 255, 65}),
                            Wheel(-1, {0, 0, 0}, {-1, -1, -1}, {255, 130, 65}),
                            Wheel(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0},
                                  {0, -1, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                  {65, 130, 255, 65, 130, 255, 65, 130, 255, 65, 130, 255, 65, 130, 255, 65})});
}

TEST(RhythmWriter, ValueComesBackThroughTheReader)
{
    std::string text;
    ASSERT_TRUE(RhythmWriter::Format(ThreeWheels(), text));
    Rhythm back;
    ASSERT_TRUE(RhythmReader::Parse(text, back));
    EXPECT_EQ(ThreeWheels(), back);
    // 2 + (2 + 3*5) + (2 + 3*3) + (2 + 3*16) lines, each with CR LF.
    EXPECT_EQ(2 + 17 + 11 + 50, static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    // A line ended by LF alone would leave fewer CRs than LFs.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
}

// Turn lengths go into the block after the last wheel, and only wheels with
// one get a section; without any the text is the plain wheels (above).
TEST(RhythmWriter, TurnLengthsGoIntoTheExtrasBlock)
{
    Rhythm rhythm = ThreeWheels();
    rhythm.m_wheels[0].m_turnBeats = 4;
    rhythm.m_wheels[2].m_turnBeats = 3;
    std::string plain;
    ASSERT_TRUE(RhythmWriter::Format(ThreeWheels(), plain));
    std::string text;
    ASSERT_TRUE(RhythmWriter::Format(rhythm, text));
    // Section numbers count from 1 while m_wheels counts from 0: indexes 0 and 2 become [wheel 1]
    // and [wheel 3].
    EXPECT_EQ(plain + "[extras]\r\nversion=1\r\n[wheel 1]\r\nturn=4\r\n[wheel 3]\r\nturn=3\r\n", text);
    Rhythm back;
    ASSERT_TRUE(RhythmReader::Parse(text, back));
    EXPECT_EQ(rhythm, back);
    EXPECT_EQ(back.m_extrasWarning, "");
    std::string again;
    // Formatting the value that was read must give the same text again, so opening and saving a
    // file does not slowly change it.
    ASSERT_TRUE(RhythmWriter::Format(back, again));
    EXPECT_EQ(text, again);
}

// Swing goes into a wheel's section beside its turn length, only when it is
// not 0; a rhythm whose swings are all 0 writes exactly the plain wheels.
TEST(RhythmWriter, SwingsGoIntoTheExtrasBlockOnlyWhenSet)
{
    std::string plain;
    ASSERT_TRUE(RhythmWriter::Format(ThreeWheels(), plain));
    // The lists turns and swings hold one entry for each wheel of ThreeWheels(), and block is the
    // text expected after the plain wheels.
    const struct {
        const char* name;
        std::vector<int> turns;
        std::vector<int> swings;
        std::string block;
    } cases[] = {
        {"no swing", {0, 0, 0}, {0, 0, 0}, ""},
        {"swing alone", {0, 0, 0}, {0, 75, 0}, "[extras]\r\nversion=1\r\n[wheel 2]\r\nswing=75\r\n"},
        {"swing and turn",
         {4, 0, 3},
         {50, 0, 1},
         "[extras]\r\nversion=1\r\n[wheel 1]\r\nturn=4\r\nswing=50\r\n[wheel 3]\r\nturn=3\r\nswing=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm = ThreeWheels();
        // The lists are indexed without a check, so a case with fewer than three entries would
        // read past their end.
        for (std::size_t m = 0; m < rhythm.m_wheels.size(); ++m) {
            rhythm.m_wheels[m].m_turnBeats = c.turns[m];
            rhythm.m_wheels[m].m_swing = c.swings[m];
        }
        std::string text;
        ASSERT_TRUE(RhythmWriter::Format(rhythm, text));
        EXPECT_EQ(plain + c.block, text);
        Rhythm back;
        ASSERT_TRUE(RhythmReader::Parse(text, back));
        EXPECT_EQ(rhythm, back);
        EXPECT_EQ(back.m_extrasWarning, "");
    }
}

TEST(RhythmWriter, WritesOnlyAsManySamplesAndVolumesAsIcons)
{
    // After New the volume list can be longer than the icon list.
    std::string text;
    // One icon, two samples and three volumes: the icon list sets the slot count, so sample 3 and
    // volumes 65 and 130 are left out and the text ends with 0, -1, 255.
    ASSERT_TRUE(RhythmWriter::Format(MakeRhythm(250, {Wheel(1, {0}, {-1, 3}, {255, 65, 130})}), text));
    EXPECT_EQ("1\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n", text);
}

// A rhythm that Format must refuse. The name becomes part of the test's name, so it must be unique
// and hold only letters and digits.
struct RefusedCase
{
    const char* name;
    Rhythm rhythm;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RhythmWriterRefuses : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RhythmWriterRefuses, ValueTheReaderWouldNotGiveBack)
{
    // The text starts with a known value because a refusal must leave the output argument alone,
    // not empty it or leave half a rhythm in it.
    std::string text = "untouched";
    EXPECT_FALSE(RhythmWriter::Format(GetParam().rhythm, text));
    EXPECT_EQ("untouched", text);
}

// A single rest at volume 255. Used beside or under a bad value, it leaves that value as the one
// reason for a refusal.
const WheelRhythm kOneSlot = Wheel(1, {0}, {-1}, {255});

// Several cases lie one past a value written elsewhere: 17 slots against the 16 of ThreeWheels(),
// swing 76 against 75. Sample and volume lists shorter than the icons are refused, while longer
// ones are merely cut, as the test above shows.
INSTANTIATE_TEST_SUITE_P(
    Values, RhythmWriterRefuses,
    ::testing::Values(
        RefusedCase{"NoWheels", MakeRhythm(250, {})},
        RefusedCase{"SixWheels", MakeRhythm(250, {kOneSlot, kOneSlot, kOneSlot, kOneSlot, kOneSlot, kOneSlot})},
        RefusedCase{"SkippedWheel", MakeRhythm(250, {kOneSlot, SkippedWheel()})},
        RefusedCase{"NoSlots", MakeRhythm(250, {Wheel(1, {}, {}, {})})},
        RefusedCase{"SeventeenSlots", MakeRhythm(250, {Wheel(1, std::vector<int>(17, 0), std::vector<int>(17, -1),
                                                             std::vector<int>(17, 255))})},
        RefusedCase{"FewerSamplesThanIcons", MakeRhythm(250, {Wheel(1, {0, 0}, {-1}, {255, 255})})},
        RefusedCase{"FewerVolumesThanIcons", MakeRhythm(250, {Wheel(1, {0, 0}, {-1, -1}, {255})})},
        RefusedCase{"TurnOfSeventeenBeats", MakeRhythm(250, {kOneSlot, WithTurn(kOneSlot, 17)})},
        RefusedCase{"NegativeTurn", MakeRhythm(250, {WithTurn(kOneSlot, -1)})},
        RefusedCase{"SwingOfSeventySixPercent", MakeRhythm(250, {kOneSlot, WithSwing(kOneSlot, 76)})},
        RefusedCase{"NegativeSwing", MakeRhythm(250, {WithSwing(kOneSlot, -1)})}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(RhythmWriter, WriteSavesFormattedTextAndReadsBack)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string path = folder.Path("three.dv");
    // The file already exists with other content, so the byte comparison below also proves that
    // Write replaces it instead of adding to it.
    ASSERT_TRUE(WriteBytes(path, "old content\r\n"));
    ASSERT_TRUE(RhythmWriter::Write(path, ThreeWheels()));
    std::string text;
    ASSERT_TRUE(RhythmWriter::Format(ThreeWheels(), text));
    EXPECT_EQ(text, ReadBytes(path));
    Rhythm back;
    ASSERT_TRUE(RhythmReader::Read(path, back));
    EXPECT_EQ(ThreeWheels(), back);
}

TEST(RhythmWriter, WriteOfRefusedValueKeepsOldFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string path = folder.Path("keep.dv");
    ASSERT_TRUE(WriteBytes(path, ExampleText()));
    EXPECT_FALSE(RhythmWriter::Write(path, MakeRhythm(250, {})));
    EXPECT_EQ(ExampleText(), ReadBytes(path));
    // The folder must hold nothing but the old file: a refused write may not leave a second file
    // behind either.
    EXPECT_EQ(std::set<std::string>{"keep.dv"}, folder.Entries());
}

} // namespace

// A tempo set in BPM writes its nearest whole milliseconds on the tempo line,
// which older readers play, and the BPM in the block, which comes back
// exactly; a tempo in milliseconds writes the file it always wrote.
TEST(RhythmWriter, TempoInBpmKeepsTheTempoLineForOlderReaders)
{
    std::string plain;
    ASSERT_TRUE(RhythmWriter::Format(ThreeWheels(), plain));
    // The line is 60000 / BPM rounded to whole milliseconds: 90 BPM gives 666.67 and 89.95 gives
    // 667.04, both written as 667. Only the block tells these two apart, which is why it must
    // carry the BPM.
    const struct {
        int hundredths;
        const char* line;
        const char* block;
    } cases[] = {
        {9000, "667", "[extras]\r\nversion=1\r\n[rhythm]\r\ntempo=90\r\n"},
        {3750, "1600", "[extras]\r\nversion=1\r\n[rhythm]\r\ntempo=37.5\r\n"},
        {8995, "667", "[extras]\r\nversion=1\r\n[rhythm]\r\ntempo=89.95\r\n"},
        {2000, "3000", "[extras]\r\nversion=1\r\n[rhythm]\r\ntempo=20\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hundredths);
        Rhythm rhythm = ThreeWheels();
        RhythmTempo::Set(rhythm, Tempo::FromHundredthsBpm(c.hundredths));
        std::string text;
        ASSERT_TRUE(RhythmWriter::Format(rhythm, text));
        std::string expected = plain;
        // The 7 is the length of CR LF, 180, CR LF. With the line ends around it the search finds
        // the tempo line, as no other line of ThreeWheels() is 180. If it were missing, replace
        // would throw on npos.
        expected.replace(expected.find("\r\n180\r\n"), 7, std::string("\r\n") + c.line + "\r\n");
        EXPECT_EQ(expected + c.block, text);
        Rhythm back;
        ASSERT_TRUE(RhythmReader::Parse(text, back));
        EXPECT_EQ(rhythm, back);
        EXPECT_EQ(RhythmTempo::Of(back), Tempo::FromHundredthsBpm(c.hundredths));
    }
    // Setting the 180 ms the rhythm already has must add no block, so the text equals the plain
    // one.
    Rhythm milliseconds = ThreeWheels();
    RhythmTempo::Set(milliseconds, Tempo::FromMilliseconds(180));
    std::string text;
    ASSERT_TRUE(RhythmWriter::Format(milliseconds, text));
    EXPECT_EQ(plain, text);
}
