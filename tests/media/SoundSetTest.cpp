// SPDX-License-Identifier: MIT
// Loading the samples and icons of a sound set through the two system
// holders: the real sound system (on SDL's dummy driver) and the real icon
// store, each swapped into its holder for the test and put back after it.
#include "EngineSoundSystem.h"
#include "IconSystem.h"
#include "SoundCatalogue.h"
#include "SoundSet.h"

#include "AudioFixtures.h"
#include "LoadedSystems.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/image.h>

namespace {

bool WriteWav(const wxString& path)
{
    return audiotest::WriteSound(path.utf8_str().data(), audiotest::ConstantFrames(441, 1000), 1, audiotest::kRate);
}

Sound MakeSound(const wxString& sample, const wxString& icon)
{
    Sound sound;
    sound.m_sampleFile = sample;
    sound.m_iconFile = icon;
    return sound;
}

// A working directory with the base triangle, two samples and two icons,
// and fresh systems in both holders.
class SoundSetTest : public LoadedSystems
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartSystems(40));
        ASSERT_TRUE(WriteWav(Path("kick.wav")));
        ASSERT_TRUE(WriteWav(Path("snare.wav")));
        ASSERT_TRUE(WriteBmp(Path("kick.bmp"), *wxBLUE, 20));
        ASSERT_TRUE(WriteBmp(Path("snare.bmp"), *wxRED, 20));
    }

    wxString Path(const wxString& name) const { return m_dir.Child("Sounds/" + name); }

};

TEST_F(SoundSetTest, SamplesStopAtTheFirstFailureAndKeepEarlierOnes)
{
    SoundSet set("Drums");
    set.m_sounds = {MakeSound(Path("kick.wav"), ""), MakeSound(Path("missing.wav"), ""),
                    MakeSound(Path("snare.wav"), "")};

    EXPECT_FALSE(set.LoadSamples());
    EXPECT_EQ(set.m_sounds[0].m_sampleIndex, 0);
    EXPECT_TRUE(set.m_sounds[0].IsSampleLoaded());
    EXPECT_EQ(set.m_sounds[1].m_sampleIndex, -1);
    EXPECT_EQ(set.m_sounds[2].m_sampleIndex, -1);
    // The third was never tried: the table holds the first and the failure.
    EXPECT_EQ(m_sounds.m_samples.size(), 2u);

    // Once the file is there, a second pass loads only what is missing.
    ASSERT_TRUE(WriteWav(Path("missing.wav")));
    EXPECT_TRUE(set.LoadSamples());
    EXPECT_EQ(set.m_sounds[0].m_sampleIndex, 0);
    EXPECT_EQ(set.m_sounds[1].m_sampleIndex, 2);
    EXPECT_EQ(set.m_sounds[2].m_sampleIndex, 3);
    EXPECT_EQ(m_sounds.m_samples.size(), 4u);
}

TEST_F(SoundSetTest, SoundsNamingTheSameIconShareItsIndex)
{
    SoundSet set("Drums");
    set.m_sounds = {MakeSound("", Path("kick.bmp")), MakeSound("", Path("snare.bmp")),
                    MakeSound("", Path("kick.bmp"))};

    EXPECT_TRUE(set.LoadIcons());
    EXPECT_EQ(set.m_sounds[0].m_iconIndex, 0);
    EXPECT_EQ(set.m_sounds[1].m_iconIndex, 1);
    EXPECT_EQ(set.m_sounds[2].m_iconIndex, 0);
    EXPECT_EQ(m_icons.m_icons.size(), 2u);
}

TEST_F(SoundSetTest, IconsStopAtTheFirstFailure)
{
    SoundSet set("Drums");
    set.m_sounds = {MakeSound("", Path("kick.bmp")), MakeSound("", Path("missing.bmp")),
                    MakeSound("", Path("snare.bmp"))};

    EXPECT_FALSE(set.LoadIcons());
    EXPECT_EQ(set.m_sounds[0].m_iconIndex, 0);
    EXPECT_FALSE(set.m_sounds[1].IsIconLoaded());
    EXPECT_FALSE(set.m_sounds[2].IsIconLoaded());
    EXPECT_EQ(m_icons.m_icons.size(), 2u);
}

TEST_F(SoundSetTest, NoSystemInTheHolderLoadsNothing)
{
    HolderSwap<SoundSystem> noSounds(GetSoundSystemHolder(), nullptr);
    HolderSwap<IconSystem> noIcons(GetIconSystemHolder(), nullptr);
    Sound sound = MakeSound(Path("kick.wav"), Path("kick.bmp"));
    EXPECT_FALSE(sound.LoadSample());
    EXPECT_FALSE(sound.LoadIcon());
    EXPECT_EQ(sound.m_sampleIndex, -1);
    EXPECT_EQ(sound.m_iconIndex, -1);
}

TEST_F(SoundSetTest, CatalogueInTheWorkingDirectoryLoadsEndToEnd)
{
    const wxString catalogue = Path("sounds.xml");
    {
        wxFile file(catalogue, wxFile::write);
        ASSERT_TRUE(file.Write(wxString(R"(<DROVANASOUNDS><SOUNDSETS>
            <SOUNDSET NAME="Drums">
              <SOUND><NAME>Kick</NAME><ICON>kick.bmp</ICON><FILENAME>kick.wav</FILENAME></SOUND>
              <SOUND><NAME>Snare</NAME><ICON>snare.bmp</ICON><FILENAME>snare.wav</FILENAME></SOUND>
            </SOUNDSET>
            <SOUNDSET NAME="More">
              <SOUND><NAME>Kick again</NAME><ICON>kick.bmp</ICON><FILENAME>kick.wav</FILENAME></SOUND>
            </SOUNDSET>
          </SOUNDSETS></DROVANASOUNDS>)")));
    }
    SoundSetArray sets;
    ASSERT_TRUE(LoadSoundCatalogue(sets, catalogue));
    ASSERT_EQ(sets.size(), 2u);
    for (SoundSet& set : sets) {
        EXPECT_TRUE(set.LoadSamples());
        EXPECT_TRUE(set.LoadIcons());
    }
    EXPECT_EQ(sets[0].m_sounds[0].m_sampleIndex, 0);
    EXPECT_EQ(sets[0].m_sounds[1].m_sampleIndex, 1);
    // Samples are loaded once per sound, icons once per path.
    EXPECT_EQ(sets[1].m_sounds[0].m_sampleIndex, 2);
    EXPECT_EQ(sets[1].m_sounds[0].m_iconIndex, sets[0].m_sounds[0].m_iconIndex);
    EXPECT_EQ(m_icons.m_icons.size(), 2u);
    EXPECT_EQ(m_icons.m_icons[1].m_fileName, Path("snare.bmp"));
}

} // namespace
