// SPDX-License-Identifier: MIT
// Rhythm files keep their sounds by name across changes of the sound sets:
// the "[sounds]" section of the extras block as text, and the mapping back
// against catalogues made here (numbers set by hand, nothing loaded).
#include "RhythmSounds.h"

#include "RhythmExtras.h"
#include "RhythmReader.h"
#include "RhythmWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kRestIcon = 0;

Sound Loaded(const char* name, int sample, int icon)
{
    Sound sound;
    sound.m_name = wxString::FromUTF8(name);
    sound.m_sampleIndex = sample;
    sound.m_iconIndex = icon;
    return sound;
}

SoundSet Set(const char* name, bool user, std::vector<Sound> sounds)
{
    SoundSet set(wxString::FromUTF8(name));
    set.m_userSet = user;
    set.m_sounds = std::move(sounds);
    return set;
}

// Shipped: samples 0-1. Then the user's "Garage" (2-3) and "AC/DC" (4-5).
SoundSetArray Before()
{
    return {Set("Acoustic", false, {Loaded("Kick", 0, 1), Loaded("Snare", 1, 2)}),
            Set("Garage", true, {Loaded("Clap", 2, 3), Loaded("Tom", 3, 4)}),
            Set("AC/DC", true, {Loaded("Bell\\1", 4, 5), Loaded("Shaker", 5, 6)})};
}

// "Garage" removed and added again after "AC/DC", without its "Tom".
SoundSetArray After()
{
    return {Set("Acoustic", false, {Loaded("Kick", 0, 1), Loaded("Snare", 1, 2)}),
            Set("AC/DC", true, {Loaded("Bell\\1", 2, 3), Loaded("Shaker", 3, 4)}),
            Set("Garage", true, {Loaded("Clap", 4, 5)})};
}

WheelRhythm Wheel(std::vector<int> icons, std::vector<int> samples)
{
    WheelRhythm wheel;
    wheel.m_icons = std::move(icons);
    wheel.m_samples = std::move(samples);
    wheel.m_volumes.assign(wheel.m_icons.size(), 255);
    return wheel;
}

Rhythm TwoWheels(WheelRhythm first, WheelRhythm second)
{
    Rhythm rhythm;
    rhythm.m_tempo = 250;
    rhythm.m_wheels = {std::move(first), std::move(second)};
    return rhythm;
}

std::string Text(const Rhythm& rhythm)
{
    std::string text;
    EXPECT_TRUE(RhythmWriter::Format(rhythm, text));
    return text;
}

TEST(RhythmSounds, ARhythmOfShippedSoundsIsWrittenAsBefore)
{
    // Icons are in wheel order, samples in play order: slot k sounds k-th.
    Rhythm rhythm = TwoWheels(Wheel({1, 2, 0}, {0, -1, 1}), Wheel({2}, {1}));
    const std::string before = Text(rhythm);
    const SoundSetArray sets = Before();
    RhythmSounds(sets, kRestIcon).Name(rhythm);
    EXPECT_TRUE(rhythm.m_soundNames.empty());
    EXPECT_EQ(Text(rhythm), before);
    EXPECT_EQ(before.find("[extras]"), std::string::npos);
}

TEST(RhythmSounds, AUserSoundNamesEverySoundUsedAndTheNamesReadBack)
{
    Rhythm rhythm = TwoWheels(Wheel({1, 6, 5}, {0, 4, 5}), Wheel({3, 0}, {2, -1}));
    const SoundSetArray sets = Before();
    RhythmSounds(sets, kRestIcon).Name(rhythm);
    const std::map<int, SoundName> expected = {
        {0, {"Acoustic", "Kick"}}, {2, {"Garage", "Clap"}}, {4, {"AC/DC", "Bell\\1"}}, {5, {"AC/DC", "Shaker"}}};
    EXPECT_EQ(rhythm.m_soundNames, expected);

    const std::string text = Text(rhythm);
    EXPECT_NE(text.find("[sounds]\r\n0=Acoustic/Kick\r\n2=Garage/Clap\r\n4=AC\\/DC/Bell\\\\1\r\n5=AC\\/DC/Shaker\r\n"),
              std::string::npos)
        << text;
    Rhythm read;
    ASSERT_TRUE(RhythmReader::Parse(text, read));
    EXPECT_EQ(read.m_extrasWarning, "");
    EXPECT_EQ(read, rhythm);
}

TEST(RhythmSounds, NumbersAreMappedBackByNameAndLostSlotsAreNamed)
{
    // Wheel 1 (3 slots): play order Clap, Tom, Bell; wheel order puts the
    // first to sound first, then the last: icons Clap, Bell, Tom.
    Rhythm rhythm = TwoWheels(Wheel({3, 5, 4}, {2, 3, 4}), Wheel({1, 6}, {0, 5}));
    const SoundSetArray before = Before();
    RhythmSounds(before, kRestIcon).Name(rhythm);
    Rhythm read;
    ASSERT_TRUE(RhythmReader::Parse(Text(rhythm), read));

    const SoundSetArray after = After();
    const std::vector<RhythmSounds::LostSlot> lost = RhythmSounds(after, kRestIcon).Restore(read);

    // Clap 2 -> 4 (icon 5), Tom gone (a rest), Bell 4 -> 2 (icon 3), and not
    // mapped twice although 2 and 4 trade places; Kick stays, Shaker 5 -> 3.
    EXPECT_EQ(read.m_wheels[0].m_samples, std::vector<int>({4, -1, 2}));
    EXPECT_EQ(read.m_wheels[0].m_icons, std::vector<int>({5, 3, kRestIcon}));
    EXPECT_EQ(read.m_wheels[1].m_samples, std::vector<int>({0, 3}));
    EXPECT_EQ(read.m_wheels[1].m_icons, std::vector<int>({1, 4}));
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(RhythmSounds::Describe(lost), "Wheel 1, slot 2: Garage/Tom");

    // Against the catalogue it was saved with, nothing changes.
    Rhythm same;
    ASSERT_TRUE(RhythmReader::Parse(Text(rhythm), same));
    EXPECT_TRUE(RhythmSounds(before, kRestIcon).Restore(same).empty());
    EXPECT_EQ(same.m_wheels, rhythm.m_wheels);
}

// A file may hold bytes that are not UTF-8 in its sound names: no sound is
// called that, so the slots become rests, and the list names them with the
// bad bytes written out and says the text is not valid, so a message that
// takes UTF-8 shows them instead of nothing.
TEST(RhythmSounds, ANameThatIsNotValidUtf8IsListedAsSuch)
{
    struct Case
    {
        std::string set;
        std::string sound;
        std::string described;
    };
    const Case cases[] = {
        {"Mine", "T\xFFick", "Wheel 1, slot 1: Mine/T\\xFFick (not valid UTF-8 text)"},
        {"M\xC3", "Tick", "Wheel 1, slot 1: M\\xC3/Tick (not valid UTF-8 text)"},
        // Overlong and surrogate encodings are not UTF-8 either.
        {"Mine", "\xC0\xAF", "Wheel 1, slot 1: Mine/\\xC0\\xAF (not valid UTF-8 text)"},
        {"Mine", "\xED\xA0\x80", "Wheel 1, slot 1: Mine/\\xED\\xA0\\x80 (not valid UTF-8 text)"},
        // Valid text, accents and all, stays as it is.
        {"Tambourín", "Golpe", "Wheel 1, slot 1: Tambourín/Golpe"},
    };
    for (const Case& c : cases) {
        Rhythm rhythm;
        rhythm.m_tempo = 250;
        rhythm.m_wheels = {Wheel({7}, {7})};
        rhythm.m_soundNames[7] = SoundName{c.set, c.sound};
        const SoundSetArray sets = After();
        const std::vector<RhythmSounds::LostSlot> lost = RhythmSounds(sets, kRestIcon).Restore(rhythm);
        EXPECT_EQ(rhythm.m_wheels[0].m_samples, std::vector<int>{-1});
        const std::string text = RhythmSounds::Describe(lost);
        EXPECT_EQ(text, c.described);
        EXPECT_FALSE(wxString::FromUTF8(text).empty()) << text;
    }
}

TEST(RhythmSounds, AFileWithoutNamesOpensByNumber)
{
    Rhythm rhythm = TwoWheels(Wheel({3, 5}, {2, 4}), Wheel({1}, {0}));
    const Rhythm kept = rhythm;
    const SoundSetArray after = After();
    EXPECT_TRUE(RhythmSounds(after, kRestIcon).Restore(rhythm).empty());
    EXPECT_EQ(rhythm, kept);
}

TEST(RhythmSounds, SoundNameTextsAndDamagedSoundLines)
{
    struct NameCase
    {
        const char* text;
        bool ok;
        SoundName name;
    };
    const NameCase names[] = {
        {"Kit/Kick", true, {"Kit", "Kick"}},
        {"A\\/B/C\\\\D", true, {"A/B", "C\\D"}},
        {"Two\\nlines/x\\r", true, {"Two\nlines", "x\r"}},
        {"/", true, {"", ""}},
        {"Tambourín/Golpe", true, {"Tambourín", "Golpe"}},
        {"NoSeparator", false, {}},
        {"a/b/c", false, {}},
        {"a\\x/b", false, {}},
        {"a/b\\", false, {}},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.text);
        SoundName name;
        ASSERT_EQ(RhythmExtras::ParseSoundName(c.text, name), c.ok);
        if (c.ok) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(RhythmExtras::FormatSoundName(name), c.text);
        }
    }

    // A damaged sound line drops the block as a whole, like any other.
    const std::string wheel = "1\r\n250\r\n1\r\n1\r\n3\r\n2\r\n255\r\n";
    const struct
    {
        const char* block;
        const char* warning;
    } damaged[] = {
        {"[extras]\r\nversion=1\r\n[wheel 1]\r\nturn=4\r\n[sounds]\r\nx=Kit/Kick\r\n", "no sample number"},
        {"[extras]\r\nversion=1\r\n[sounds]\r\n-1=Kit/Kick\r\n", "no sample number"},
        {"[extras]\r\nversion=1\r\n[sounds]\r\n2=Kick\r\n", "no set and sound name"},
        {"[extras]\r\nversion=1\r\n[sounds]\r\n2=Kit/Kick\r\n2=Kit/Snare\r\n", "sound 2 is named twice"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.block);
        Rhythm rhythm;
        ASSERT_TRUE(RhythmReader::Parse(wheel + c.block, rhythm));
        EXPECT_NE(rhythm.m_extrasWarning.find(c.warning), std::string::npos) << rhythm.m_extrasWarning;
        EXPECT_TRUE(rhythm.m_soundNames.empty());
        EXPECT_EQ(rhythm.m_wheels[0].m_turnBeats, kTurnFollowsSlots);
    }
}

// The catalogue reads names without the blanks and line breaks around them,
// so a name saved with them ("ws/ lead", written while the set was first
// added) is the same sound after a restart, and the other way round: both
// sides are compared without them.
TEST(RhythmSounds, NamesWithBlanksAtTheirEndsFindTheirSoundsAfterARestart)
{
    const struct
    {
        const char* label;
        SoundName saved[2];
        const char* set;
        const char* loaded[2];
    } cases[] = {
        {"saved with blanks, loaded without", {{"ws", " lead"}, {" ws", "trail \r\n"}}, "ws", {"lead", "trail"}},
        {"saved without, loaded with", {{"ws", "lead"}, {"ws", "trail"}}, "ws ", {" lead", "trail\t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Rhythm rhythm = TwoWheels(Wheel({3, 5}, {2, 3}), Wheel({1}, {0}));
        rhythm.m_soundNames = {{2, c.saved[0]}, {3, c.saved[1]}};
        const SoundSetArray sets = {Set("Acoustic", false, {Loaded("Kick", 0, 1), Loaded("Snare", 1, 2)}),
                                    Set(c.set, true, {Loaded(c.loaded[0], 7, 8), Loaded(c.loaded[1], 9, 10)})};
        const std::vector<RhythmSounds::LostSlot> lost = RhythmSounds(sets, kRestIcon).Restore(rhythm);
        EXPECT_EQ(RhythmSounds::Describe(lost), "");
        EXPECT_EQ(rhythm.m_wheels[0].m_samples, std::vector<int>({7, 9}));
        EXPECT_EQ(rhythm.m_wheels[0].m_icons, std::vector<int>({8, 10}));
    }
}

// Set and sound names are file and folder names: at most 256 characters
// each, counted in characters, not bytes. A longer name in a file drops the
// block like any damage, whatever its size, and the writer never writes one,
// so what it writes reads back.
TEST(RhythmSounds, NamesLongerThanTheLimitAreRefusedAndNeverWritten)
{
    const std::string wheel = "1\r\n250\r\n1\r\n1\r\n3\r\n2\r\n255\r\n";
    const std::string block = "[extras]\r\nversion=1\r\n[wheel 1]\r\nturn=4\r\n[sounds]\r\n";
    std::string twoByteName;
    for (int i = 0; i < 256; ++i) {
        twoByteName += "\xc3\xad"; // í
    }
    struct Case
    {
        const char* name;
        std::string line;
        const char* warning; // nullptr: read
    };
    const Case cases[] = {
        {"256 characters", "2=Kit/" + std::string(256, 'k'), nullptr},
        {"256 two-byte characters", "2=" + twoByteName + "/Kick", nullptr},
        {"escapes count once", "2=Kit/" + std::string(255, 'k') + "\\/", nullptr},
        {"a sound name of 257", "2=Kit/" + std::string(257, 'k'), "line 13: the name of sound 2 is longer than 256"},
        {"a set name of 257", "2=" + std::string(257, 's') + "/Kick", "the name of sound 2 is longer than 256"},
        {"257 two-byte characters", "2=Kit/" + twoByteName + "\xc3\xad", "longer than 256 characters"},
        {"a name of nearly the largest file", "2=Kit/" + std::string(RhythmReader::kMaxFileBytes - 100, 'k'),
         "longer than 256 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rhythm rhythm;
        ASSERT_TRUE(RhythmReader::Parse(wheel + block + c.line + "\r\n", rhythm));
        if (c.warning == nullptr) {
            EXPECT_EQ(rhythm.m_extrasWarning, "");
            ASSERT_EQ(rhythm.m_soundNames.size(), 1u);
            EXPECT_EQ(rhythm.m_wheels[0].m_turnBeats, 4);
            // Within the limit, the name is written back as it was read.
            EXPECT_EQ(Text(rhythm), wheel + block + c.line + "\r\n");
        } else {
            EXPECT_NE(rhythm.m_extrasWarning.find(c.warning), std::string::npos) << rhythm.m_extrasWarning.substr(0, 200);
            EXPECT_TRUE(rhythm.m_soundNames.empty());
            EXPECT_EQ(rhythm.m_wheels[0].m_turnBeats, kTurnFollowsSlots);
        }
    }

    // A sound of a longer name is saved by its number alone; the others keep
    // their names, and the file reads back without a warning.
    Rhythm rhythm = TwoWheels(Wheel({1, 2}, {0, 1}), Wheel({3}, {2}));
    rhythm.m_soundNames = {{0, {"Kit", "Kick"}}, {1, {"Kit", std::string(257, 'k')}}, {2, {std::string(300, 's'), "x"}}};
    const std::string text = Text(rhythm);
    EXPECT_NE(text.find("[sounds]\r\n0=Kit/Kick\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("1="), std::string::npos) << text;
    EXPECT_EQ(text.find("2="), std::string::npos) << text;
    Rhythm read;
    ASSERT_TRUE(RhythmReader::Parse(text, read));
    EXPECT_EQ(read.m_extrasWarning, "");
    EXPECT_EQ(read.m_soundNames, (std::map<int, SoundName>{{0, {"Kit", "Kick"}}}));

    // With no name left to write, no block: the plain rhythm.
    rhythm.m_soundNames.erase(0);
    Rhythm plain = rhythm;
    plain.m_soundNames.clear();
    EXPECT_EQ(Text(rhythm), Text(plain));
}

} // namespace
