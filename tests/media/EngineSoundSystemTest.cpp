// SPDX-License-Identifier: MIT
#include "EngineSoundSystem.h"

#include "AudioFixtures.h"
#include "CutSound.h"
#include "SpyAudioEngine.h"
#include "SystemHolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace audiotest;

namespace
{
// Runs the sound system on an engine that records the calls it receives, with real sound files and
// SDL's disk driver in place of a sound card. The tests follow a sample from its entry in the
// table, by loading or by reserving, through decoding to playing, and compare return values, error
// codes and recorded calls. Most of them call Initialize first, since it opens the output. The
// sound system works on an engine passed in from outside, which lets a test look at both sides.
class EngineSoundSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tone = m_folder.File("tone.wav");
        // A failed assertion here keeps the test's body from running without its sound file.
        ASSERT_TRUE(WriteSound(m_tone, ConstantFrames(1000, kAmplitude), 1, kRate));
    }

    TempFolder m_folder;
    // Declared after the folder because its constructor asks the folder for a path, and members
    // are built in the order they are declared. It also sets SDL's variables before a test can
    // open the output.
    DiskOutput m_disk{m_folder};
    SpyAudioEngine m_engine;
    std::string m_tone;
};
} // namespace

TEST_F(EngineSoundSystemTest, InitializeChecksTheVersionFirst)
{
    struct Case
    {
        float version;
        bool started;
        std::vector<std::string> calls;
    };
    // A version of 3.62 is refused after GetVersion alone, so the output is not touched. From 3.63
    // on, the output, driver and mixer are chosen before Init, and the lists check that order too.
    const Case cases[] = {
        {3.62f, false, {"GetVersion"}},
        {3.63f, true, {"GetVersion", "SetOutput", "SetDriver", "SetMixer", "Init"}},
        {AudioEngine::kVersion, true, {"GetVersion", "SetOutput", "SetDriver", "SetMixer", "Init"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Each case gets its own engine, so the recorded calls start empty and the reported
        // version does not carry over.
        SpyAudioEngine engine;
        engine.SetReportedVersionForTesting(c.version);
        EngineSoundSystem system(engine);
        EXPECT_EQ(system.Initialize(), c.started);
        EXPECT_EQ(engine.m_calls, c.calls);
        EXPECT_EQ(engine.IsOpen(), c.started);
    }
}

TEST_F(EngineSoundSystemTest, OpensAt44100WithThirtyTwoChannels)
{
    EngineSoundSystem system(m_engine);
    ASSERT_TRUE(system.Initialize());
    EXPECT_EQ(m_engine.GetRate(), 44100);
    const int sample = system.LoadSample(m_tone);
    ASSERT_EQ(sample, 0);
    // The tone lasts only 1000 frames, about 23 ms. Putting the starts half a second ahead keeps
    // the first channels taken until the last Play has been tried.
    system.SetCommandTime(system.GetOutputTime() + 0.5);
    for (int i = 0; i < 32; ++i) {
        EXPECT_GE(system.Play(sample), 0) << i;
    }
    // The 33rd Play finds all 32 channels in use and is refused instead of taking over an older
    // one.
    EXPECT_EQ(system.Play(sample), -1);
    EXPECT_EQ(system.GetError(), 16);
    EXPECT_EQ(system.GetErrorText().ToStdString(), "Failed to allocate a new channel");
    system.ClearCommandTime();
}

TEST_F(EngineSoundSystemTest, PlayOutsideTheTableNeverReachesTheLayer)
{
    EngineSoundSystem system(m_engine);
    ASSERT_TRUE(system.Initialize());
    ASSERT_EQ(system.LoadSample(m_tone), 0);
    // The table holds only index 0, so 1 is the first index past its end. The count below shows
    // that the sound system refuses these itself, before the engine is asked.
    for (int index : {-1, -7, 1, 1000}) {
        EXPECT_EQ(system.Play(index), -1) << index;
    }
    EXPECT_EQ(m_engine.Count("Play"), 0);

    const int channel = system.Play(0);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(system.SetVolume(channel, 130));
    EXPECT_EQ(system.GetVolume(channel), 130);
    EXPECT_TRUE(system.Stop(channel));
}

TEST_F(EngineSoundSystemTest, SampleTableGrowsWithEveryLoad)
{
    // The name ends in .wav but the content is text, so the refusal must come from reading the
    // file.
    ASSERT_TRUE(WriteText(m_folder.File("notes.wav"), "plain text\n"));
    EngineSoundSystem system(m_engine);
    ASSERT_TRUE(system.Initialize());

    struct Case
    {
        std::string path;
        int index;
        int error;
        std::string text;
    };
    // A failed load returns -1 but still takes up an entry. The two failures fill 2 and 3, which
    // is why the last load gets index 4 and not 2.
    const Case cases[] = {
        {m_tone, 0, 0, ""},
        {m_tone, 1, 0, ""}, // the same file again is a new entry
        {m_folder.File("absent.wav"), -1, 9, "File not found"},
        {m_folder.File("notes.wav"), -1, 10, "Unknown file format"},
        {m_tone, 4, 0, ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        EXPECT_EQ(system.LoadSample(wxString::FromUTF8(c.path)), c.index);
        if (c.index < 0) {
            EXPECT_EQ(system.GetError(), c.error);
            EXPECT_EQ(system.GetErrorText().ToStdString(), c.text);
            // An entry without a sample passes the layer's refusal through.
            EXPECT_EQ(system.Play(static_cast<int>(i)), -1);
            EXPECT_EQ(system.GetError(), 14);
        }
        // The entry is read by index right after this, so a wrong size has to end the test here.
        ASSERT_EQ(system.m_samples.size(), i + 1);
        EXPECT_EQ(system.m_samples[i].m_fileName, wxString::FromUTF8(c.path));
        EXPECT_EQ(system.m_samples[i].m_handle != nullptr, c.index >= 0);
        // The reason names the file, for the box that lists what failed.
        EXPECT_EQ(system.m_samples[i].m_loadError.StartsWith(wxString::FromUTF8(c.path) + ": "), c.index < 0);
    }
    // The same file, unchanged, is decoded once: its entries share the sample.
    EXPECT_EQ(system.m_samples[0].m_handle, system.m_samples[1].m_handle);
    EXPECT_EQ(system.m_samples[0].m_handle, system.m_samples[4].m_handle);
    // Five entries leave a single sample in the engine: three share it and the two failed ones
    // have none.
    EXPECT_EQ(m_engine.GetSampleCount(), 1u);

    EXPECT_TRUE(system.Reset());
    EXPECT_TRUE(system.m_samples.empty());
}

// Start-up reserves the catalogue's samples and decodes them later: each
// keeps the index a load in the same order would have given it; a file that
// is missing or whose header shows it is no sound that plays fails at once,
// as a load does; a sample decodes on its first Play or in its turn,
// whichever comes first, to the same sound, and one that breaks off fails
// then.
TEST_F(EngineSoundSystemTest, ReservedSamplesKeepTheirIndexAndDecodeOnFirstPlayOrInTurn)
{
    ASSERT_TRUE(WriteText(m_folder.File("notes.wav"), "plain text\n"));
    ASSERT_TRUE(WriteCutFlac(m_folder.File("cut.flac")));
    EngineSoundSystem system(m_engine);
    ASSERT_TRUE(system.Initialize());
    const std::string absent = m_folder.File("absent.wav");
    const std::string notes = m_folder.File("notes.wav");
    const std::string cut = m_folder.File("cut.flac");
    struct Case
    {
        std::string path;
        int index;
        const char* error;
    };
    // The cut file can be reserved because its header is in order, and its fault shows only when
    // it is decoded. Failed reservations take up an index as well, so the cut file gets 4.
    const Case cases[] = {{m_tone, 0, ""},
                          {m_tone, 1, ""},
                          {absent, -1, "File not found"},
                          {notes, -1, "Unknown file format"},
                          {cut, 4, ""},
                          {m_tone, 5, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(system.ReserveSample(wxString::FromUTF8(c.path)), c.index);
        if (c.index < 0) {
            EXPECT_EQ(system.GetErrorText().ToStdString(), c.error);
            EXPECT_TRUE(system.m_samples.back().m_loadError.StartsWith(wxString::FromUTF8(c.path) + ": "));
        }
    }
    ASSERT_EQ(system.m_samples.size(), 6u);
    // Every file's header was read; only the two that failed went on to a load.
    EXPECT_EQ(m_engine.Count("CheckSample"), 6);
    EXPECT_EQ(m_engine.Count("LoadSample"), 2);
    for (int index = 0; index < 6; ++index) {
        EXPECT_FALSE(system.IsSampleDecoded(index)) << index;
    }

    // Played before its turn: decoded on the spot, to the same frames a
    // load gives.
    EXPECT_GE(system.Play(1), 0);
    // The handle is dereferenced below, which needs a decoded sample.
    ASSERT_TRUE(system.IsSampleDecoded(1));
    // An ordinary load of the same file serves as the yardstick. It is added after the six
    // reserved entries, so its index is 6.
    const int loaded = system.LoadSample(wxString::FromUTF8(m_tone));
    ASSERT_EQ(loaded, 6);
    const SampleData& early = *system.m_samples[1].m_handle;
    const SampleData& usual = *system.m_samples[6].m_handle;
    // The lengths must match first, because std::equal reads as many values from the second sample
    // as the first one has.
    ASSERT_EQ(early.FrameCount(), usual.FrameCount());
    EXPECT_TRUE(std::equal(early.Frames(), early.Frames() + SampleData::kChannels * early.FrameCount(), usual.Frames()));

    // In turn: what is left, in order; the cut file fails with its reason.
    const int callsBefore = m_engine.Count("LoadSample");
    // The call returns the index it dealt with, or -1 when nothing is left. Entry 1 was decoded by
    // Play, and 2 and 3 failed when reserved, so 4 follows 0. A file that fails to decode still
    // returns its index, so the caller can go on to the next.
    EXPECT_EQ(system.DecodeReserved(), 0);
    EXPECT_TRUE(system.IsSampleDecoded(0));
    EXPECT_EQ(system.DecodeReserved(), 4);
    EXPECT_FALSE(system.IsSampleDecoded(4));
    EXPECT_EQ(system.GetErrorText().ToStdString(), "Error loading file");
    EXPECT_TRUE(system.m_samples[4].m_loadError.StartsWith(wxString::FromUTF8(cut) + ": "));
    EXPECT_EQ(system.DecodeReserved(), 5);
    EXPECT_EQ(system.DecodeReserved(), -1);
    // The three loads are those of entries 0, 4 and 5; the last call, which returned -1, adds
    // none.
    EXPECT_EQ(m_engine.Count("LoadSample") - callsBefore, 3);
    EXPECT_EQ(system.Play(4), -1);
    EXPECT_GE(system.Play(5), 0);
}

TEST_F(EngineSoundSystemTest, ReloadingAnEntryFreesItsOldSample)
{
    EngineSoundSystem system(m_engine);
    ASSERT_TRUE(system.Initialize());
    ASSERT_EQ(system.LoadSample(m_tone), 0);
    // The reference stays usable because nothing is added to the table during this test.
    SoundSample& entry = system.m_samples[0];
    SampleData* before = entry.m_handle;

    // A failed reload does not fall back on the old sound: the old sample is freed and the handle
    // becomes null. The entry keeps its first file name, not the one that failed.
    EXPECT_FALSE(entry.Load(m_folder.File("absent.wav")));
    EXPECT_EQ(m_engine.Count("FreeSample"), 1);
    EXPECT_EQ(entry.m_handle, nullptr);
    EXPECT_EQ(entry.m_fileName, wxString::FromUTF8(m_tone));
    EXPECT_EQ(m_engine.Play(before), -1);

    EXPECT_TRUE(entry.Load(m_tone));
    EXPECT_NE(entry.m_handle, nullptr);
}

TEST_F(EngineSoundSystemTest, ErrorTexts)
{
    // The texts are compared exactly, including the two blanks after "FSOUND_Init." and the one at
    // the end of "Not enough memory ". Codes without a text of their own, such as 19 and -1, give
    // "Unknown error".
    const std::pair<int, const char*> texts[] = {
        {0, "No errors"},
        {1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
        {3, "Error initializing output device."},
        {9, "File not found"},
        {12, "Not enough memory "},
        {14, "An invalid parameter was passed to this function"},
        {18, "Required Mediaplayer codec is not installed"},
        {19, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (const auto& [code, text] : texts) {
        EXPECT_EQ(EngineSoundSystem::ErrorText(code).ToStdString(), text) << code;
    }
}

TEST_F(EngineSoundSystemTest, DestroyOfANeverStartedHolderClosesOnce)
{
    SystemHolder<SoundSystem> holder;
    // Initialize is left out on purpose: Destroy must close the engine even if it was never
    // opened, and must do so only once.
    holder.m_instance = new EngineSoundSystem(m_engine);
    EXPECT_TRUE(holder.Destroy());
    EXPECT_EQ(holder.m_instance, nullptr);
    EXPECT_EQ(m_engine.Count("Close"), 1);
    EXPECT_EQ(m_engine.Count("Init"), 0);
}

TEST_F(EngineSoundSystemTest, FailingDeviceIsReportedWithItsText)
{
    // This replaces the driver name set by the fixture and must come before Initialize, which
    // opens the output. The next fixture sets the disk driver again.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    EngineSoundSystem system(m_engine);
    EXPECT_FALSE(system.Initialize());
    EXPECT_EQ(system.GetError(), 3);
    EXPECT_EQ(system.GetErrorText().ToStdString(), "Error initializing output device.");
}

TEST(SoundSystemHolderTest, OneSystemForTheWholeRun)
{
    SystemHolder<SoundSystem>* holder = GetSoundSystemHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(GetSoundSystemHolder(), holder);
    // The holder knows only the general SoundSystem type, so the cast is what shows which kind it
    // really holds.
    EXPECT_NE(dynamic_cast<EngineSoundSystem*>(holder->m_instance), nullptr);
}
