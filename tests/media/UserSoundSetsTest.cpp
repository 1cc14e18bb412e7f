// SPDX-License-Identifier: MIT
// Sound sets the user adds: a folder of generated files of every kind the
// program reads (and two broken ones) imported through the real sound system
// (SDL's dummy driver) and icon store, kept in a catalogue of their own,
// loaded again at start-up and removed.
#include "UserSoundSets.h"

#include "EngineSoundSystem.h"
#include "IconSystem.h"
#include "GmNoteTable.h"
#include "SoundCatalogue.h"

#include "AudioFixtures.h"
#include "LoadedSystems.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Kind
{
    const char* file;
    int format;
    int channels;
    int rate;
};

// Every kind the folder import promises, a tenth of a second each at its own
// rate; the names sort in this order.
const Kind kKinds[] = {
    {"01 kick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 44100},
    {"02 snare.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100},
    {"03 hat.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000},
    {"04 tom.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 44100},
    {"05 clap.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050},
    {"06 cowbell.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100},
    {"07 ride.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, 96000},
    {"08 shaker.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
};
const std::vector<wxString> kSoundNames = {"01 kick", "02 snare", "03 hat",  "04 tom",
                                           "05 clap", "06 cowbell", "07 ride", "08 shaker"};
// A tenth of a second at the output rate.
constexpr std::size_t kFrames = 4410;
constexpr double kTwoPi = 6.283185307179586;

// A 441 Hz sine at half scale: whole periods at every rate used, and a
// signal the lossy coder keeps.
std::vector<int16_t> Sine(int rate, int channels)
{
    const int frames = rate / 10;
    std::vector<int16_t> samples;
    for (int f = 0; f < frames; ++f) {
        const auto value = static_cast<int16_t>(std::lround(16000.0 * std::sin(kTwoPi * 441.0 * f / rate)));
        samples.insert(samples.end(), static_cast<std::size_t>(channels), value);
    }
    return samples;
}

// The largest magnitude of one side of a sample.
int Peak(const SampleData& data, int side)
{
    int peak = 0;
    for (std::size_t f = 0; f < data.FrameCount(); ++f) {
        peak = std::max(peak, std::abs(static_cast<int>(data.Frames()[f * SampleData::kChannels + side])));
    }
    return peak;
}

wxString ReadText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened()) {
        file.ReadAll(&text, wxConvUTF8);
    }
    return text;
}

int Occurrences(const wxString& text, const wxString& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

std::vector<wxString> NamesOf(const SoundSet& set)
{
    std::vector<wxString> names;
    for (const Sound& sound : set.m_sounds) {
        names.push_back(sound.m_name);
    }
    return names;
}

// A working directory with the base triangle, a shipped set standing for
// "sounds.xml", the folder "My Samples" of every kind, and fresh systems in
// both holders.
class UserSoundSetsTest : public LoadedSystems
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartSystems(64));
        for (const Kind& kind : kKinds) {
            ASSERT_TRUE(audiotest::WriteSound(Sample(kind.file).ToStdString(), Sine(kind.rate, kind.channels),
                                              kind.channels, kind.rate, kind.format))
                << kind.file;
        }
        ASSERT_TRUE(audiotest::WriteText(Sample("04b broken.wav").ToStdString(), "RIFF but not a sound"));
        ASSERT_TRUE(audiotest::WriteText(Sample("07b empty.flac").ToStdString(), ""));
        ASSERT_TRUE(audiotest::WriteText(Sample("readme.txt").ToStdString(), "not a sound, not reported"));
        ASSERT_TRUE(WriteBmp(Sample("02 snare.bmp"), *wxBLUE, 48));
        m_sets.emplace_back(wxString("Shipped"));
    }

    wxString Sample(const wxString& name) const { return m_dir.Child("My Samples/" + name); }
    wxString Folder() const { return m_dir.Path() + "/My Samples"; }
    wxString CataloguePath() const { return m_dir.Path() + "/data/drovana/user-sounds.xml"; }

    SoundSetArray m_sets;
};

TEST_F(UserSoundSetsTest, AFolderOfEveryKindBecomesASetAndTheBrokenFilesAreListedOnce)
{
    UserSoundSets user(m_sets, CataloguePath());
    wxString report;
    ASSERT_EQ(user.Add(Folder(), report), 1);

    const SoundSet& set = m_sets[1];
    EXPECT_EQ(set.m_name, "My Samples");
    EXPECT_TRUE(set.m_userSet);
    EXPECT_EQ(NamesOf(set), kSoundNames);
    // Only the two broken sound files are reported, each once, by name.
    EXPECT_EQ(Occurrences(report, "04b broken.wav"), 1) << report;
    EXPECT_EQ(Occurrences(report, "07b empty.flac"), 1) << report;
    EXPECT_EQ(report.Find("readme"), wxNOT_FOUND) << report;

    for (const Sound& sound : set.m_sounds) {
        SCOPED_TRACE(sound.m_name.ToStdString());
        ASSERT_TRUE(sound.IsSampleLoaded());
        const SampleData* data = m_sounds.m_samples[static_cast<std::size_t>(sound.m_sampleIndex)].m_handle;
        ASSERT_NE(data, nullptr);
        // Converted once to stereo at the output rate: a tenth of a second,
        // the sine's crest on both sides.
        EXPECT_EQ(data->FrameCount(), kFrames);
        EXPECT_NEAR(Peak(*data, 0), 16000, 1600);
        EXPECT_NEAR(Peak(*data, 1), 16000, 1600);

        ASSERT_TRUE(sound.IsIconLoaded());
        const wxString iconName = m_icons.m_icons[static_cast<std::size_t>(sound.m_iconIndex)].m_fileName;
        if (sound.m_name == "02 snare") {
            EXPECT_EQ(iconName, Sample("02 snare.bmp"));
        } else {
            EXPECT_TRUE(iconName.StartsWith(IconSystem::kDrawnPrefix)) << iconName;
        }
    }
}

TEST_F(UserSoundSetsTest, AddedSetsComeBackAtStartInOrderAndCanBeRemoved)
{
    {
        UserSoundSets user(m_sets, CataloguePath());
        wxString report;
        ASSERT_EQ(user.Add(Folder(), report), 1);
        // The same folder again gets a name of its own.
        ASSERT_EQ(user.Add(Folder(), report), 2);
        EXPECT_EQ(m_sets[2].m_name, "My Samples (2)");
    }
    ASSERT_TRUE(wxFileName::FileExists(CataloguePath()));

    SoundSetArray restarted;
    restarted.emplace_back(wxString("Shipped"));
    UserSoundSets user(restarted, CataloguePath());
    EXPECT_EQ(user.LoadAtStart(), "") << ReadText(CataloguePath());
    ASSERT_EQ(restarted.size(), 3u);
    EXPECT_EQ(restarted[1].m_name, "My Samples");
    EXPECT_EQ(restarted[2].m_name, "My Samples (2)");
    EXPECT_EQ(NamesOf(restarted[2]), kSoundNames);
    EXPECT_TRUE(restarted[2].m_sounds.back().IsSampleLoaded());

    wxString report;
    EXPECT_FALSE(user.Remove("Shipped", report));
    EXPECT_NE(report.Find("Shipped"), wxNOT_FOUND);
    ASSERT_TRUE(user.Remove("My Samples", report)) << report;
    ASSERT_EQ(restarted.size(), 2u);
    EXPECT_EQ(restarted[1].m_name, "My Samples (2)");
    ASSERT_EQ(user.Removed().size(), 1u);
    EXPECT_EQ(user.Removed()[0].m_name, "My Samples");
    EXPECT_TRUE(user.Removed()[0].m_sounds[0].IsSampleLoaded());
    ASSERT_TRUE(user.Remove("My Samples (2)", report)) << report;
    EXPECT_EQ(restarted.size(), 1u);
    EXPECT_FALSE(wxFileName::FileExists(CataloguePath()));

    SoundSetArray again;
    EXPECT_EQ(UserSoundSets(again, CataloguePath()).LoadAtStart(), "");
    EXPECT_TRUE(again.empty());
}

TEST_F(UserSoundSetsTest, ASetThatFailsAtStartIsSkippedWithAMessageAndKeptInTheCatalogue)
{
    SoundSetArray stored;
    stored.emplace_back(wxString("Unplugged Drive"));
    stored.emplace_back(wxString("Half There"));
    for (SoundSet& set : stored) {
        set.m_userSet = true;
    }
    Sound gone;
    gone.m_name = "Gone";
    gone.m_sampleFile = m_dir.Path() + "/nowhere/gone.wav";
    Sound here;
    here.m_name = "Here";
    here.m_sampleFile = Sample("02 snare.wav");
    stored[0].m_sounds = {gone};
    stored[1].m_sounds = {gone, here};
    m_dir.Child("data/drovana/x");
    const wxString written = FormatSoundCatalogue(stored);
    ASSERT_TRUE(audiotest::WriteText(CataloguePath().ToStdString(), written.ToStdString(wxConvUTF8)));

    UserSoundSets user(m_sets, CataloguePath());
    const wxString message = user.LoadAtStart();
    EXPECT_NE(message.Find("\"Unplugged Drive\" is left out"), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find("gone.wav"), wxNOT_FOUND) << message;
    ASSERT_EQ(m_sets.size(), 2u);
    EXPECT_EQ(m_sets[1].m_name, "Half There");
    EXPECT_EQ(NamesOf(m_sets[1]), std::vector<wxString>{"Here"});

    // Adding a set writes the catalogue: what did not load this time stays.
    wxString report;
    ASSERT_EQ(user.Add(Folder(), report), 2);
    SoundSetArray reread;
    ASSERT_TRUE(LoadSoundCatalogue(reread, CataloguePath()));
    ASSERT_EQ(reread.size(), 3u);
    EXPECT_EQ(reread[0].m_name, "Unplugged Drive");
    EXPECT_EQ(reread[1].m_sounds.size(), 2u);
    EXPECT_EQ(reread[2].m_name, "My Samples");
}

TEST_F(UserSoundSetsTest, AnUnreadableCatalogueIsReportedAndSetAsideBeforeItIsWrittenOver)
{
    m_dir.Child("data/drovana/x");
    ASSERT_TRUE(audiotest::WriteText(CataloguePath().ToStdString(), "<DROVANASOUNDS><SOUNDSETS>"));
    UserSoundSets user(m_sets, CataloguePath());
    const wxString message = user.LoadAtStart();
    EXPECT_NE(message.Find(CataloguePath()), wxNOT_FOUND) << message;
    EXPECT_EQ(m_sets.size(), 1u);

    wxString report;
    ASSERT_EQ(user.Add(Folder(), report), 1);
    EXPECT_EQ(ReadText(CataloguePath() + ".unreadable"), "<DROVANASOUNDS><SOUNDSETS>");
    SoundSetArray reread;
    ASSERT_TRUE(LoadSoundCatalogue(reread, CataloguePath()));
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_EQ(reread[0].m_name, "My Samples");
}

TEST_F(UserSoundSetsTest, AFolderWithoutSoundsAddsNothingAndSaysWhy)
{
    const wxString empty = m_dir.Child("Empty/readme.txt");
    ASSERT_TRUE(audiotest::WriteText(empty.ToStdString(), "words"));
    UserSoundSets user(m_sets, CataloguePath());
    wxString report;
    EXPECT_EQ(user.Add(m_dir.Path() + "/Empty", report), -1);
    EXPECT_NE(report.Find("holds no sound files"), wxNOT_FOUND) << report;
    EXPECT_EQ(m_sets.size(), 1u);
    EXPECT_FALSE(wxFileName::FileExists(CataloguePath()));
}

// A kit as Hydrogen installs it, in both layouts of its instruments, with
// one instrument that has no sample; the kit's folder is only read.
TEST_F(UserSoundSetsTest, AHydrogenDrumkitBecomesASetOfItsInstrumentsAndStaysUntouched)
{
    const wxString kit = m_dir.Path() + "/kits/Garage";
    for (const char* file : {"kick.wav", "snare_soft.flac", "snare_hard.flac"}) {
        const std::string path = m_dir.Child("kits/Garage/" + wxString(file)).ToStdString();
        ASSERT_TRUE(audiotest::WriteSound(path, Sine(44100, 1), 1, 44100,
                                          wxString(file).EndsWith(".flac") ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                                                                           : SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    }
    ASSERT_TRUE(audiotest::WriteText(m_dir.Child("kits/Garage/drumkit.xml").ToStdString(), R"(<?xml version="1.0"?>
<drumkit_info xmlns="http://www.hydrogen-music.org/drumkit">
  <name>Garage Kit</name>
  <instrumentList>
    <instrument><id>0</id><name>Kick</name><filename>kick.wav</filename></instrument>
    <instrument><id>1</id><name>Snare</name>
      <instrumentComponent><layer><filename>snare_soft.flac</filename></layer>
        <layer><filename>snare_hard.flac</filename></layer></instrumentComponent>
    </instrument>
    <instrument><id>2</id><name>Empty pad</name></instrument>
  </instrumentList>
</drumkit_info>)"));
    ASSERT_EQ(::chmod(kit.fn_str(), 0555), 0);
    const auto before = std::filesystem::last_write_time(kit.ToStdString());

    UserSoundSets user(m_sets, CataloguePath());
    wxString report;
    ASSERT_EQ(user.Add(kit, report), 1) << report;
    EXPECT_EQ(report, "");
    EXPECT_EQ(m_sets[1].m_name, "Garage Kit");
    EXPECT_EQ(NamesOf(m_sets[1]), (std::vector<wxString>{"Kick", "Snare"}));
    EXPECT_EQ(m_sets[1].m_sounds[1].m_sampleFile, kit + "/snare_soft.flac");
    EXPECT_TRUE(m_sets[1].m_sounds[1].IsSampleLoaded());
    EXPECT_EQ(std::filesystem::last_write_time(kit.ToStdString()), before);
    ::chmod(kit.fn_str(), 0755);
}

// A kit that names files outside its folder gets only its own: the others
// are named in the report, and the kit's own sounds are added.
TEST_F(UserSoundSetsTest, AKitsFilesOutsideItsFolderAreLeftOutAndNamed)
{
    ASSERT_TRUE(audiotest::WriteSound(m_dir.Child("kits/Away/kick.wav").ToStdString(), Sine(44100, 1), 1, 44100));
    ASSERT_TRUE(audiotest::WriteText(m_dir.Child("kits/Away/drumkit.xml").ToStdString(),
                                     "<drumkit_info><name>Away</name><instrumentList>"
                                     "<instrument><name>Kick</name><filename>kick.wav</filename></instrument>"
                                     "<instrument><name>Theirs</name><filename>../../My Samples/02 snare.wav</filename>"
                                     "</instrument><instrument><name>System</name><filename>" +
                                         Sample("03 hat.wav").ToStdString() +
                                         "</filename></instrument></instrumentList></drumkit_info>"));
    UserSoundSets user(m_sets, CataloguePath());
    wxString report;
    const std::size_t samples = m_engine.GetSampleCount();
    ASSERT_EQ(user.Add(m_dir.Path() + "/kits/Away", report), 1) << report;
    EXPECT_EQ(NamesOf(m_sets[1]), std::vector<wxString>{"Kick"});
    EXPECT_EQ(m_engine.GetSampleCount(), samples + 1);
    EXPECT_NE(report.Find(m_dir.Path() + "/kits/Away"), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find("Theirs: ../../My Samples/02 snare.wav"), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find("System: " + Sample("03 hat.wav")), wxNOT_FOUND) << report;
}

// Names a file system allows and XML does or does not: a name XML cannot
// hold (ESC) is left out and named, blanks at the ends are not part of a
// name, and line breaks and markup are escaped. Nothing of it may cost the
// sets added before: at the next start every set is there again, with the
// same names.
TEST_F(UserSoundSetsTest, HostileFileNamesNeverCostASetAfterARestart)
{
    const wxString hostile = m_dir.Path() + "/ws ";
    for (const char* file : {"esc\x1b[31mred.wav", " lead.wav", "trail .wav", "line\rbreak.wav", "a & <b>.wav"}) {
        const std::string path = m_dir.Child("ws /" + wxString::FromUTF8(file)).ToStdString();
        ASSERT_TRUE(audiotest::WriteSound(path, Sine(44100, 1), 1, 44100)) << file;
    }
    UserSoundSets user(m_sets, CataloguePath());
    wxString report;
    ASSERT_EQ(user.Add(Folder(), report), 1) << report;
    ASSERT_EQ(user.Add(hostile, report), 2) << report;
    EXPECT_NE(report.Find("esc\\x1B[31mred"), wxNOT_FOUND) << report;
    EXPECT_EQ(report.Find("\x1b"), wxNOT_FOUND) << report;
    const std::vector<wxString> kept = {"lead", "a & <b>", "line\rbreak", "trail"};
    EXPECT_EQ(m_sets[2].m_name, "ws");
    EXPECT_EQ(NamesOf(m_sets[2]), kept);
    EXPECT_EQ(ReadText(CataloguePath()).Find("\x1b"), wxNOT_FOUND);

    SoundSetArray restarted;
    restarted.emplace_back(wxString("Shipped"));
    UserSoundSets again(restarted, CataloguePath());
    EXPECT_EQ(again.LoadAtStart(), "") << ReadText(CataloguePath());
    ASSERT_EQ(restarted.size(), 3u);
    EXPECT_EQ(restarted[1].m_name, "My Samples");
    EXPECT_EQ(NamesOf(restarted[1]), kSoundNames);
    EXPECT_EQ(restarted[2].m_name, "ws");
    EXPECT_EQ(NamesOf(restarted[2]), kept);
}

// What may stand where the catalogue should be, and what start-up says of
// it: every refusal names the file and the reason, and the first set added
// afterwards sets it aside and writes a catalogue that reads back.
struct CatalogueCase
{
    const char* label;
    // Makes the catalogue at path.
    std::function<bool(const std::string& path)> make;
    // In the start-up message besides the path; empty: no message.
    const char* reason;
    std::vector<wxString> sets;
};

void PrintTo(const CatalogueCase& c, std::ostream* os)
{
    *os << c.label;
}

std::string CatalogueOf(const char* name, const std::string& padding = std::string())
{
    return "<?xml version=\"1.0\"?><DROVANASOUNDS>" + padding + "<SOUNDSETS><SOUNDSET NAME=\"" + name +
           "\" ADDED=\"1\"><SOUND><NAME>Nowhere</NAME><FILENAME>/nowhere/gone.wav</FILENAME></SOUND>"
           "</SOUNDSET></SOUNDSETS></DROVANASOUNDS>";
}

std::string CommentOf(std::size_t bytes)
{
    return "<!--" + std::string(bytes, 'x') + "-->";
}

const CatalogueCase kCatalogueCases[] = {
    {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; },
     "is not a regular file", {}},
    {"a named pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; },
     "is not a regular file", {}},
    {"a device", [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; },
     "is not a regular file", {}},
    {"larger than a catalogue may be",
     [](const std::string& path) {
         return audiotest::WriteText(path, CatalogueOf("Big", CommentOf(kMaxCatalogueBytes)));
     },
     "is too large", {}},
    {"a control character written raw",
     [](const std::string& path) { return audiotest::WriteText(path, CatalogueOf("esc\x1b[31mred")); },
     "not well-formed", {}},
    {"a long comment well under the limit",
     [](const std::string& path) {
         return audiotest::WriteText(path, CatalogueOf("Commented", CommentOf(kMaxCatalogueBytes / 2)));
     },
     "", {"Commented"}},
};

class UserCatalogueAtStart : public UserSoundSetsTest, public ::testing::WithParamInterface<CatalogueCase>
{
};

TEST_P(UserCatalogueAtStart, IsReadOrRefusedByNameAndReason)
{
    const CatalogueCase& c = GetParam();
    const wxString path = m_dir.Child("data/drovana/user-sounds.xml");
    ASSERT_TRUE(c.make(path.ToStdString()));
    UserSoundSets user(m_sets, path);
    const wxString message = user.LoadAtStart();
    const wxArrayString names = user.Names();
    const std::vector<wxString> stored(names.begin(), names.end());
    EXPECT_EQ(stored, c.sets);
    if (std::string(c.reason).empty()) {
        // The set's only sound is missing: it is skipped, with a message.
        EXPECT_NE(message.Find("is left out"), wxNOT_FOUND) << message;
        return;
    }
    EXPECT_NE(message.Find(path), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find(c.reason), wxNOT_FOUND) << message;
    EXPECT_EQ(m_sets.size(), 1u);

    wxString report;
    ASSERT_EQ(user.Add(Folder(), report), 1);
    EXPECT_EQ(report.Find("next time"), wxNOT_FOUND) << report;
    EXPECT_TRUE(wxFileName::Exists(path + ".unreadable", wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW));
    SoundSetArray reread;
    ASSERT_TRUE(LoadSoundCatalogue(reread, path));
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_EQ(reread[0].m_name, "My Samples");
}

INSTANTIATE_TEST_SUITE_P(Hostile, UserCatalogueAtStart, ::testing::ValuesIn(kCatalogueCases),
                         [](const ::testing::TestParamInfo<CatalogueCase>& info) {
                             std::string name;
                             for (const char* c = info.param.label; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// A catalogue that would not read back (here: one that would grow past the
// reader's limit) is never written: the old file stays as it was, and the
// user hears why the new set will not be there next time.
TEST_F(UserSoundSetsTest, ACatalogueThatWouldNotReadBackLeavesTheOldOne)
{
    m_dir.Child("data/drovana/x");
    SoundSetArray stored(1, SoundSet(wxString("Long Notes")));
    stored[0].m_userSet = true;
    Sound described;
    described.m_name = "Here";
    described.m_sampleFile = Sample("02 snare.wav");
    stored[0].m_sounds.push_back(described);
    // Just under the limit; the set added brings it over.
    const std::size_t frame = FormatSoundCatalogue(stored).ToStdString(wxConvUTF8).size();
    stored[0].m_sounds[0].m_description = wxString(kMaxCatalogueBytes - frame - 100, 'd');
    const std::string before = FormatSoundCatalogue(stored).ToStdString(wxConvUTF8);
    ASSERT_LE(before.size(), kMaxCatalogueBytes);
    ASSERT_TRUE(audiotest::WriteText(CataloguePath().ToStdString(), before));

    UserSoundSets user(m_sets, CataloguePath());
    ASSERT_EQ(user.LoadAtStart(), "");
    ASSERT_EQ(m_sets.size(), 2u);
    wxString report;
    ASSERT_EQ(user.Add(Folder(), report), 2);
    EXPECT_NE(report.Find("next time"), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find("too large"), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find(CataloguePath()), wxNOT_FOUND) << report;
    EXPECT_TRUE(ReadText(CataloguePath()).ToStdString(wxConvUTF8) == before);
    // Nothing is left beside it.
    wxArrayString files;
    wxDir::GetAllFiles(m_dir.Path() + "/data/drovana", &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);
}

// Sounds that play the same file (a kit whose instruments share a sample,
// a folder added twice) decode it once and share it.
TEST_F(UserSoundSetsTest, EachDistinctFileIsDecodedOnce)
{
    std::string instruments;
    for (int i = 0; i < 20; ++i) {
        instruments += "<instrument><name>Pad " + std::to_string(i) + "</name><filename>shared.wav</filename></instrument>";
    }
    ASSERT_TRUE(audiotest::WriteSound(m_dir.Child("kits/Same/shared.wav").ToStdString(), Sine(44100, 1), 1, 44100));
    ASSERT_TRUE(audiotest::WriteText(m_dir.Child("kits/Same/drumkit.xml").ToStdString(),
                                     "<drumkit_info><name>Same</name><instrumentList>" + instruments +
                                         "</instrumentList></drumkit_info>"));
    UserSoundSets user(m_sets, CataloguePath());
    wxString report;
    const std::size_t before = m_engine.GetSampleCount();
    ASSERT_EQ(user.Add(m_dir.Path() + "/kits/Same", report), 1) << report;
    ASSERT_EQ(m_sets[1].m_sounds.size(), 20u);
    EXPECT_EQ(m_engine.GetSampleCount(), before + 1);
    ASSERT_EQ(user.Add(Folder(), report), 2);
    ASSERT_EQ(user.Add(Folder(), report), 3);
    EXPECT_EQ(m_engine.GetSampleCount(), before + 1 + kSoundNames.size());
    // Every sound keeps a number of its own, all playing the one sample.
    const SoundSet& kit = m_sets[1];
    EXPECT_NE(kit.m_sounds[0].m_sampleIndex, kit.m_sounds[19].m_sampleIndex);
    EXPECT_EQ(m_sounds.m_samples[static_cast<std::size_t>(kit.m_sounds[0].m_sampleIndex)].m_handle,
              m_sounds.m_samples[static_cast<std::size_t>(kit.m_sounds[19].m_sampleIndex)].m_handle);

    // A file changed since is decoded again.
    ASSERT_TRUE(audiotest::WriteSound(m_dir.Child("kits/Same/shared.wav").ToStdString(), Sine(48000, 2), 2, 48000));
    ASSERT_EQ(user.Add(m_dir.Path() + "/kits/Same", report), 4) << report;
    EXPECT_EQ(m_engine.GetSampleCount(), before + 2 + kSoundNames.size());
}

} // namespace

// The sounds of a set the user adds get the General MIDI notes their names
// suggest; the notes are kept in the catalogue, a note the user changed
// comes back as changed, and the notes by sample index (what the MIDI
// export and the MIDI output read) have them.
TEST_F(UserSoundSetsTest, AddedSoundsGetTheirGeneralMidiNotesKeptInTheCatalogue)
{
    const std::vector<int> guessed = {36, 38, 42, 47, 39, 56, 51, 70};
    {
        UserSoundSets user(m_sets, CataloguePath());
        wxString report;
        ASSERT_EQ(user.Add(Folder(), report), 1);
        std::vector<int> notes;
        for (const Sound& sound : m_sets[1].m_sounds) {
            notes.push_back(sound.m_gmNote);
        }
        EXPECT_EQ(notes, guessed);
    }
    const wxString catalogue = ReadText(CataloguePath());
    EXPECT_EQ(Occurrences(catalogue, "<GMNOTE>"), 8) << catalogue;

    // The user gives the ride the crash's note, in the catalogue.
    wxString changed = catalogue;
    ASSERT_EQ(changed.Replace("<GMNOTE>51</GMNOTE>", "<GMNOTE>49</GMNOTE>"), 1u);
    wxFFile file(CataloguePath(), "wb");
    ASSERT_TRUE(file.Write(changed, wxConvUTF8));
    file.Close();

    SoundSetArray restarted;
    restarted.emplace_back(wxString("Shipped"));
    UserSoundSets user(restarted, CataloguePath());
    EXPECT_EQ(user.LoadAtStart(), "");
    ASSERT_EQ(restarted.size(), 2u);
    std::vector<int> expected = guessed;
    expected[6] = 49;
    const std::vector<SampleNote> bySample = GmNoteTable().NotesBySample(restarted, m_dir.Path() + "/Sounds/");
    for (size_t i = 0; i < restarted[1].m_sounds.size(); ++i) {
        const Sound& sound = restarted[1].m_sounds[i];
        EXPECT_EQ(sound.m_gmNote, expected[i]) << sound.m_name;
        ASSERT_TRUE(sound.IsSampleLoaded());
        ASSERT_LT(static_cast<size_t>(sound.m_sampleIndex), bySample.size());
        EXPECT_EQ(bySample[static_cast<size_t>(sound.m_sampleIndex)].note, expected[i]) << sound.m_name;
    }
}
