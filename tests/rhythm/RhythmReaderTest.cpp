// SPDX-License-Identifier: MIT
#include "RhythmReader.h"
#include "RhythmTempo.h"

#include "RhythmExamples.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>

namespace
{

// A value that no successful read produces, to see that a refusal leaves the
// caller's value alone.
Rhythm Untouched()
{
    return MakeRhythm(-12345, {Wheel(7, {9}, {9}, {9})});
}

struct ParseCase
{
    const char* name;
    std::string text;
    std::optional<Rhythm> expected; // nullopt: refused
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

// Literal bytes, NUL characters included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

std::string ExampleWith(const std::string& ending)
{
    return Lines({"1", "250", "4", "2", "3", "2", "255", "5", "-1", "255", "0", "-1", "255", "0", "4", "65"}, ending);
}

std::string WithoutLastEnding(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

const std::vector<ParseCase>& ParseCases()
{
    static const std::vector<ParseCase> cases = {
        // Line endings.
        {"ExampleCrLf", ExampleText(), ExampleRhythm()},
        {"ExampleLf", ExampleWith("\n"), ExampleRhythm()},
        {"ExampleCr", ExampleWith("\r"), ExampleRhythm()},
        {"ExampleNoLastEnding", WithoutLastEnding(ExampleText()), ExampleRhythm()},
        {"MixedEndings", "1\n250\r\n4\r2\n3\r\n2\r255\n5\n-1\r\n255\r0\n-1\n255\r\n0\r4\n65", ExampleRhythm()},
        // CR followed by CR LF is two endings, so line 2 is empty.
        {"CrThenCrLfMakesEmptyLine", "1\r\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n", std::nullopt},
        // LF followed by CR is two endings as well.
        {"LfThenCrMakesEmptyLine", "1\n\r250\n1\n1\n0\n-1\n255\n", std::nullopt},

        // Number text.
        {"LeadingBlanksAndPlus", Lines({" 1", "\t+250", "  4", "+2", " 3", "+2", "\t255", "5", " -1", "255", "0",
                                        "-1", "255", "+0", "4", "  65"}),
         ExampleRhythm()},
        {"LettersInFirstLine", Lines({"one", "250", "1", "1", "0", "-1", "255"}), std::nullopt},
        {"EmptySecondLine", Lines({"1", "", "1", "1", "0", "-1", "255"}), std::nullopt},
        {"TrailingBlankOnTempo", Lines({"1", "250 ", "1", "1", "0", "-1", "255"}), std::nullopt},
        {"WheelCountTooBigForInt", Lines({"99999999999", "250", "1", "1", "0", "-1", "255"}), std::nullopt},
        {"EmptyText", "", std::nullopt},
        {"OnlyOneLine", "1\r\n", std::nullopt},
        {"BinaryGarbage", Bytes("\x7f" "ELF\0\x01\x02\r\n\xff\xfe\n\0\0\0\r"), std::nullopt},
        {"NulInsideNumber", Bytes("1\r\n25\0" "0\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n"), std::nullopt},

        // Values are kept as the file says.
        {"ValuesKeptAsWritten",
         Lines({"1", "-7", "2", "-1", "-5", "123456", "7", "0", "-1", "-2147483648"}),
         MakeRhythm(-7, {Wheel(-1, {-5, 0}, {123456, -1}, {7, -2147483648})})},
        {"ExtremeTempoAndLoops", Lines({"1", "2147483647", "1", "-2147483648", "0", "-1", "255"}),
         MakeRhythm(2147483647, {Wheel(-2147483648, {0}, {-1}, {255})})},
        {"SixteenSlots",
         Lines({"1", "100", "16", "1", "0", "-1", "255", "1", "0", "255", "2", "1", "130", "3", "2", "65",
                "4", "3", "255", "5", "4", "255", "6", "5", "255", "7", "6", "255", "8", "7", "255", "9", "8",
                "255", "10", "9", "255", "11", "10", "255", "12", "11", "255", "13", "12", "255", "14", "13",
                "255", "15", "14", "255"}),
         MakeRhythm(100, {Wheel(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                                {255, 255, 130, 65, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255})})},
        {"FiveWheels",
         Lines({"5", "250", "1", "1", "1", "0", "255", "1", "2", "2", "1", "130", "1", "3", "3", "2", "65", "1", "4",
                "4", "3", "255", "1", "5", "5", "4", "130"}),
         MakeRhythm(250, {Wheel(1, {1}, {0}, {255}), Wheel(2, {2}, {1}, {130}), Wheel(3, {3}, {2}, {65}),
                          Wheel(4, {4}, {3}, {255}), Wheel(5, {5}, {4}, {130})})},

        // Skipping inside a readable file.
        {"BadMiddleTripletDropped",
         Lines({"1", "250", "3", "1", "3", "2", "255", "4", "x5", "65", "6", "7", "130"}),
         MakeRhythm(250, {Wheel(1, {3, 6}, {2, 7}, {255, 130})})},
        {"EmptyLineDropsTriplet", Lines({"1", "250", "2", "1", "3", "2", "", "4", "5", "65"}),
         MakeRhythm(250, {Wheel(1, {4}, {5}, {65})})},
        {"LinesAfterLastBlockIgnored", ExampleText() + Bytes("garbage\r\n\0\r\n99\r\n"),
         ExampleRhythm()},
        // The first wheel's header does not read: it is skipped and the next
        // wheel's header comes from the two lines right after it.
        {"BadWheelHeaderSkipsWheel", Lines({"2", "250", "two", "1", "1", "3", "0", "-1", "255"}),
         MakeRhythm(250, {SkippedWheel(), Wheel(3, {0}, {-1}, {255})})},
        {"BadLoopCountSkipsWheel", Lines({"2", "250", "1", "", "1", "3", "0", "-1", "255"}),
         MakeRhythm(250, {SkippedWheel(), Wheel(3, {0}, {-1}, {255})})},
        {"LastWheelSkipped", Lines({"2", "250", "1", "1", "0", "-1", "255", "1", "loops"}),
         MakeRhythm(250, {Wheel(1, {0}, {-1}, {255}), SkippedWheel()})},

        // Outside what a rhythm can be: refused as a whole.
        {"ZeroWheels", Lines({"0", "250"}), std::nullopt},
        {"SixWheels", Lines({"6", "250", "1", "1", "0", "-1", "255", "1", "1", "0", "-1", "255", "1", "1", "0", "-1",
                             "255", "1", "1", "0", "-1", "255", "1", "1", "0", "-1", "255", "1", "1", "0", "-1",
                             "255"}),
         std::nullopt},
        {"NegativeWheels", Lines({"-1", "250", "1", "1", "0", "-1", "255"}), std::nullopt},
        {"ZeroSlots", Lines({"1", "250", "0", "1"}), std::nullopt},
        {"NegativeSlots", Lines({"1", "250", "-3", "1", "0", "-1", "255"}), std::nullopt},
        {"SeventeenSlots", Lines({"1", "250", "17", "1", "0", "-1", "255"}), std::nullopt},
        {"SlotCountOutOfRangeWithBadLoop", Lines({"2", "250", "40", "x", "1", "1", "0", "-1", "255"}),
         std::nullopt},
        {"EveryTripletDropped", Lines({"1", "250", "2", "1", "a", "-1", "255", "0", "b", "255"}), std::nullopt},

        // Ends before its counts say.
        {"EndsBeforeFirstWheel", Lines({"1", "250"}), std::nullopt},
        {"EndsInsideWheelHeader", Lines({"1", "250", "1"}), std::nullopt},
        {"EndsInsideTriplet", Lines({"1", "250", "2", "1", "0", "-1", "255", "0", "-1"}), std::nullopt},
        {"EndsBeforeSecondWheel", Lines({"2", "250", "1", "1", "0", "-1", "255"}), std::nullopt},
        {"EndsAfterSkippedWheel", Lines({"2", "250", "x", "1"}), std::nullopt},
        {"EndsWithEmptyLineInPlaceOfVolume", "1\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n", std::nullopt},
    };
    return cases;
}

class RhythmParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(RhythmParse, GivesValueOrRefuses)
{
    const ParseCase& c = GetParam();
    Rhythm rhythm = Untouched();
    const bool read = RhythmReader::Parse(c.text, rhythm);
    // Asking for the reason decides the same way.
    Rhythm explained = Untouched();
    RhythmProblem problem;
    EXPECT_EQ(RhythmReader::Parse(c.text, explained, problem), read);
    EXPECT_EQ(explained, rhythm);
    if (c.expected) {
        ASSERT_TRUE(read);
        EXPECT_EQ(*c.expected, rhythm);
    } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(Untouched(), rhythm) << "a refused text must leave the value alone";
        EXPECT_FALSE(problem.m_reason.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RhythmParse, ::testing::ValuesIn(ParseCases()),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The block after the last wheel: read into the wheels, or, when damaged,
// dropped as a whole with a warning that names its line; the wheels always
// read as they are.
TEST(RhythmReader, ExtrasBlockAfterTheLastWheel)
{
    // Two wheels: 3 slots (lines 3-13), 2 slots (lines 14-21); the block
    // starts on line 22.
    const std::string wheels = Lines({"2", "250", "3", "1", "1", "0", "255", "2", "1", "255", "3", "2", "255", "2",
                                      "4", "4", "3", "255", "5", "4", "65"});
    struct Case
    {
        const char* name;
        std::string block;
        std::vector<int> turns;
        const char* warning; // a part of it; "" for none
        std::vector<int> swings = {0, 0};
    };
    const Case cases[] = {
        {"none", "", {0, 0}, ""},
        {"second wheel", Lines({"[extras]", "version=1", "[wheel 2]", "turn=3"}), {0, 3}, ""},
        {"both, LF endings", Lines({"[extras]", "version=1", "[wheel 1]", "turn=4", "[wheel 2]", "turn=16"}, "\n"),
         {4, 16}, ""},
        {"unknown keys and sections are passed over",
         Lines({"[extras]", "version=1", "swing=10", "", "[colours]", "3=red", "swing=20", "[wheel 1]", "groove=55",
                "turn= 5"}),
         {5, 0}, ""},
        {"swing beside a turn and alone",
         Lines({"[extras]", "version=1", "[wheel 1]", "swing=75", "turn=4", "[wheel 2]", "swing=0"}), {4, 0}, "",
         {75, 0}},
        {"swing 1", Lines({"[extras]", "version=1", "[wheel 2]", "swing=01"}), {0, 0}, "", {0, 1}},
        {"swing 76", Lines({"[extras]", "version=1", "[wheel 1]", "turn=4", "swing=76"}), {0, 0},
         "line 26: a swing is not 0 to 75 percent"},
        {"swing -1", Lines({"[extras]", "version=1", "[wheel 2]", "swing=-1"}), {0, 0}, "not 0 to 75"},
        {"swing in percent signs", Lines({"[extras]", "version=1", "[wheel 2]", "swing=50%"}), {0, 0}, "not 0 to 75"},
        {"swing empty", Lines({"[extras]", "version=1", "[wheel 2]", "swing="}), {0, 0}, "not 0 to 75"},
        {"swing twice", Lines({"[extras]", "version=1", "[wheel 1]", "swing=0", "swing=0"}), {0, 0}, "two swings"},
        {"no marker: lines after the wheels are not a block", Lines({"version=1", "[wheel 1]", "turn=4"}), {0, 0}, ""},
        {"marker only", Lines({"[extras]"}), {0, 0}, "line 22: the block has no version"},
        {"no version", Lines({"[extras]", "[wheel 1]", "turn=4"}), {0, 0}, "line 23: the block has no version"},
        {"version not a number", Lines({"[extras]", "version=one"}), {0, 0}, "no version"},
        {"newer version", Lines({"[extras]", "version=2", "[wheel 1]", "turn=4"}), {0, 0}, "version 2, newer"},
        {"wheel not in the file", Lines({"[extras]", "version=1", "[wheel 3]", "turn=4"}), {0, 0}, "no wheel 3"},
        {"wheel 0", Lines({"[extras]", "version=1", "[wheel 0]", "turn=4"}), {0, 0}, "no wheel 0"},
        {"wheel twice", Lines({"[extras]", "version=1", "[wheel 1]", "turn=4", "[wheel 1]"}), {0, 0},
         "line 26: wheel 1 comes twice"},
        {"turn twice", Lines({"[extras]", "version=1", "[wheel 1]", "turn=4", "turn=5"}), {0, 0}, "two turn"},
        {"turn 0", Lines({"[extras]", "version=1", "[wheel 1]", "turn=0"}), {0, 0}, "not 1 to 16"},
        {"turn 17", Lines({"[extras]", "version=1", "[wheel 1]", "turn=17"}), {0, 0}, "not 1 to 16"},
        {"turn not a number", Lines({"[extras]", "version=1", "[wheel 1]", "turn=4x"}), {0, 0}, "not 1 to 16"},
        {"a good wheel and a bad one: both dropped",
         Lines({"[extras]", "version=1", "[wheel 1]", "turn=4", "[wheel 2]", "turn=99"}), {0, 0}, "line 27"},
        {"neither section nor setting", Lines({"[extras]", "version=1", "[wheel 1]", "turn 4"}), {0, 0},
         "neither a section nor a setting"},
        {"open bracket", Lines({"[extras]", "version=1", "[wheel 1"}), {0, 0}, "no closing bracket"},
        {"binary", Bytes("[extras]\r\nversion=1\r\n\0\xff\r\n"), {0, 0}, "neither"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm;
        ASSERT_TRUE(RhythmReader::Parse(wheels + c.block, rhythm));
        ASSERT_EQ(rhythm.m_wheels.size(), 2u);
        EXPECT_EQ(rhythm.m_wheels[0].m_icons, std::vector<int>({1, 2, 3}));
        EXPECT_EQ(rhythm.m_wheels[1].m_volumes, std::vector<int>({255, 65}));
        EXPECT_EQ(std::vector<int>({rhythm.m_wheels[0].m_turnBeats, rhythm.m_wheels[1].m_turnBeats}), c.turns);
        EXPECT_EQ(std::vector<int>({rhythm.m_wheels[0].m_swing, rhythm.m_wheels[1].m_swing}), c.swings);
        if (*c.warning == '\0') {
            EXPECT_EQ(rhythm.m_extrasWarning, "");
        } else {
            EXPECT_NE(rhythm.m_extrasWarning.find(c.warning), std::string::npos) << rhythm.m_extrasWarning;
        }
    }

    // A skipped wheel keeps its defaults whatever the block says of it.
    Rhythm skipped;
    ASSERT_TRUE(RhythmReader::Parse(Lines({"2", "250", "1", "x", "1", "1", "0", "-1", "255", "[extras]", "version=1",
                                           "[wheel 1]", "turn=4", "[wheel 2]", "turn=5"}),
                                    skipped));
    EXPECT_EQ(skipped, MakeRhythm(250, {SkippedWheel(), WithTurn(Wheel(1, {0}, {-1}, {255}), 5)}));
}

struct NumberCase
{
    std::string line;
    std::optional<int> value; // nullopt: not a number
};

TEST(RhythmReader, NumberIsTheWholeLine)
{
    const NumberCase cases[] = {
        {"0", 0}, {"-0", 0}, {"+7", 7}, {"  12", 12}, {"\t-3", -3}, {"\v\f 5", 5}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"+2147483647", 2147483647},
        {"00000000000000000001", 1},
        {"", std::nullopt}, {" ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
        {"12 ", std::nullopt}, {"12\t", std::nullopt}, {"1 2", std::nullopt}, {"- 1", std::nullopt},
        {"++1", std::nullopt}, {"+-1", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt},
        {"1e3", std::nullopt}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt}, {"99999999999999999999999", std::nullopt},
        {"\xef\xbc\x91", std::nullopt}, // a full-width digit one
        {std::string("12\0", 3), std::nullopt}, {std::string("\0" "12", 3), std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        int value = 4242;
        const bool read = RhythmReader::ParseNumber(c.line, value);
        if (c.value) {
            EXPECT_TRUE(read);
            EXPECT_EQ(*c.value, value);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(4242, value) << "not a number must not change the value";
        }
    }
}

// A refused text says which line is wrong (0: the whole text) and why, in
// words a message shows the user.
TEST(RhythmReader, RefusalSaysWhichLineAndWhy)
{
    const struct
    {
        const char* name;
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {"empty", "", 0, "the file is empty"},
        {"too large", std::string(RhythmReader::kMaxFileBytes + 1, '1'), 0,
         "the file is larger than any rhythm (over 1 MiB)"},
        {"letters for the wheel count", Lines({"one", "250", "1", "1", "0", "-1", "255"}), 1,
         "\"one\" is not a whole number (the wheel count)"},
        {"binary", Bytes("\x7f" "ELF\0\x01\r\n"), 1, "the line is not a whole number (the wheel count)"},
        {"empty tempo", Lines({"1", "", "1", "1", "0", "-1", "255"}), 2,
         "an empty line is not a whole number (the tempo)"},
        {"no tempo", "1\r\n", 2, "the file ends before the tempo"},
        {"wheel count 6", Lines({"6", "250"}), 1, "the wheel count 6 is not from 1 to 5"},
        {"no slot count", Lines({"1", "250"}), 3, "the file ends before wheel 1's slot count"},
        {"no loop count", Lines({"1", "250", "1"}), 4, "the file ends before wheel 1's loop count"},
        {"17 slots", Lines({"2", "250", "1", "1", "0", "-1", "255", "17", "1"}), 8,
         "wheel 2 has 17 slots; a wheel has 1 to 16"},
        {"cut inside a triplet", Lines({"1", "250", "2", "1", "0", "-1", "255", "0", "-1"}), 10,
         "the file ends before slot 2 of wheel 1 is complete"},
        {"no second wheel", Lines({"2", "250", "1", "1", "0", "-1", "255"}), 8,
         "the file ends before wheel 2's slot count"},
        {"every triplet dropped", Lines({"1", "250", "2", "1", "a", "-1", "255", "0", "b", "255"}), 3,
         "wheel 1 has no slot whose three lines are all whole numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm = Untouched();
        RhythmProblem problem;
        EXPECT_FALSE(RhythmReader::Parse(c.text, rhythm, problem));
        EXPECT_EQ(problem.m_line, c.line);
        EXPECT_EQ(problem.m_reason, c.reason);
        EXPECT_EQ(problem.Describe(), c.line ? "line " + std::to_string(c.line) + ": " + c.reason : c.reason);
        EXPECT_EQ(Untouched(), rhythm);
    }
}

class RhythmReadFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsOk()); }
    TempFolder m_folder;
};

TEST_F(RhythmReadFile, ReadsTheExampleFile)
{
    const std::string path = m_folder.Path("example.dv");
    ASSERT_TRUE(WriteBytes(path, ExampleText()));
    Rhythm rhythm;
    ASSERT_TRUE(RhythmReader::Read(path, rhythm));
    EXPECT_EQ(ExampleRhythm(), rhythm);
}

TEST_F(RhythmReadFile, RefusesWhatIsNotAReadableRhythmFile)
{
    const std::string bigPath = m_folder.Path("big.dv");
    // A valid rhythm followed by enough lines to pass the size limit.
    ASSERT_TRUE(WriteBytes(bigPath, ExampleText() + std::string(RhythmReader::kMaxFileBytes, '\n')));
    const std::string fifoPath = m_folder.Path("fifo.dv");
    ASSERT_EQ(0, ::mkfifo(fifoPath.c_str(), 0600));
    const std::string folderPath = m_folder.Path("folder.dv");
    ASSERT_EQ(0, ::mkdir(folderPath.c_str(), 0700));
    const std::string badPath = m_folder.Path("bad.dv");
    ASSERT_TRUE(WriteBytes(badPath, "one\r\n250\r\n"));

    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {m_folder.Path("missing.dv"), "No such file or directory"},
        {bigPath, "the file is larger than any rhythm (over 1 MiB)"},
        {fifoPath, "it is not a regular file"},
        {folderPath, "it is a folder"},
        {badPath, "line 1: \"one\" is not a whole number (the wheel count)"},
        {"", "no file name was given"},
    };
    for (const auto& c : cases) {
        Rhythm rhythm = Untouched();
        EXPECT_FALSE(RhythmReader::Read(c.path, rhythm)) << c.path;
        EXPECT_EQ(Untouched(), rhythm) << c.path;
        RhythmProblem problem;
        EXPECT_FALSE(RhythmReader::Read(c.path, rhythm, problem)) << c.path;
        EXPECT_EQ(problem.Describe(), c.reason) << c.path;
    }
}

TEST_F(RhythmReadFile, SizeLimitIsInclusive)
{
    std::string text = ExampleText();
    text.resize(RhythmReader::kMaxFileBytes, '\n');
    const std::string path = m_folder.Path("limit.dv");
    ASSERT_TRUE(WriteBytes(path, text));
    Rhythm rhythm;
    EXPECT_TRUE(RhythmReader::Read(path, rhythm));
    EXPECT_EQ(ExampleRhythm(), rhythm);
    ASSERT_TRUE(WriteBytes(path, text + "\n"));
    EXPECT_FALSE(RhythmReader::Read(path, rhythm));
}

TEST_F(RhythmReadFile, RefusesFileWithoutReadPermission)
{
    if (RunningAsRoot()) {
        GTEST_SKIP() << "root reads files whatever their permission bits say";
    }
    const std::string path = m_folder.Path("locked.dv");
    ASSERT_TRUE(WriteBytes(path, ExampleText()));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0200));
    Rhythm rhythm = Untouched();
    RhythmProblem problem;
    EXPECT_FALSE(RhythmReader::Read(path, rhythm, problem));
    EXPECT_EQ(Untouched(), rhythm);
    EXPECT_EQ(problem.Describe(), "Permission denied");
}

} // namespace

// A tempo set in BPM: the tempo line holds its nearest milliseconds, the
// block the BPM; a BPM the line no longer rounds to was left by an edit of
// the line, which then plays.
TEST(RhythmReader, TempoInBpmBesideTheTempoLine)
{
    const auto file = [](const char* tempoLine, std::initializer_list<const char*> block) {
        return Lines({"1", tempoLine, "1", "1", "1", "0", "255"}) + Lines(block);
    };
    struct Case
    {
        const char* name;
        std::string text;
        int tempoLine;
        int hundredths; // what is kept; 0 for none
        const char* warning;
        const char* plays; // the BPM that plays
    };
    const Case cases[] = {
        {"none", file("667", {}), 667, 0, "", "89.96"},
        {"90 BPM", file("667", {"[extras]", "version=1", "[rhythm]", "tempo=90"}), 667, 9000, "", "90"},
        {"37.5 BPM", file("1600", {"[extras]", "version=1", "[rhythm]", "tempo=37.5"}), 1600, 3750, "", "37.5"},
        {"the line edited since", file("500", {"[extras]", "version=1", "[rhythm]", "tempo=90"}), 500, 0, "", "120"},
        {"beside a wheel section",
         file("667", {"[extras]", "version=1", "[wheel 1]", "turn=3", "[rhythm]", "tempo=90.00"}), 667, 9000, "",
         "90"},
        {"not a number", file("667", {"[extras]", "version=1", "[rhythm]", "tempo=fast"}), 667, 0,
         "line 11: a tempo is not a number of beats per minute", "89.96"},
        {"three decimals", file("667", {"[extras]", "version=1", "[rhythm]", "tempo=90.001"}), 667, 0,
         "not a number of beats", "89.96"},
        {"twice", file("667", {"[extras]", "version=1", "[rhythm]", "tempo=90", "tempo=90"}), 667, 0,
         "two tempos", "89.96"},
        {"unknown keys passed over", file("667", {"[extras]", "version=1", "[rhythm]", "mood=calm", "tempo=90"}), 667,
         9000, "", "90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm;
        ASSERT_TRUE(RhythmReader::Parse(c.text, rhythm));
        EXPECT_EQ(rhythm.m_tempo, c.tempoLine);
        EXPECT_EQ(rhythm.m_tempoHundredths, c.hundredths);
        EXPECT_EQ(RhythmTempo::Of(rhythm).FormatBpm(), c.plays);
        if (*c.warning == '\0') {
            EXPECT_EQ(rhythm.m_extrasWarning, "");
        } else {
            EXPECT_NE(rhythm.m_extrasWarning.find(c.warning), std::string::npos) << rhythm.m_extrasWarning;
        }
    }
}
