// SPDX-License-Identifier: MIT
// Sound sets the user adds, seen from the main frame: added through the
// choice's last item and a folder dialog, shown in the palette, and rhythm
// files that find their sounds again after the sets changed (the frames of
// one test stand for runs of the program: each loads every set afresh).
#include "wxDrovanaFrame.h"

#include "DrovanaFilesFixture.h"
#include "EngineSoundSystem.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "TempFolder.h"
#include "wxDiagnosticDialog.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool WriteWav(const std::string& path)
{
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    const std::vector<short> frames(2205, 8000);
    const bool ok = sf_writef_short(file, frames.data(), 2205) == 2205;
    sf_close(file);
    return ok;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Answers the folder dialog with a folder.
class ChooseFolder : public wxExpectModalBase<wxDirDialog, ChooseFolder>
{
public:
    explicit ChooseFolder(const wxString& folder) : m_folder(folder) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override
    {
        // The native dialog's SetPath moves its view only; what the user
        // chose is the base's path, which GetPath answers.
        dialog->wxDirDialogBase::SetPath(m_folder);
        return wxID_OK;
    }

private:
    wxString m_folder;
};

std::vector<wxString> PaletteLabels(wxDrovanaFrame* frame)
{
    std::vector<wxString> labels;
    for (int position = 0; position < frame->GetPalette()->GetCount(); ++position) {
        labels.push_back(frame->GetPalette()->GetNameLabel(position)->GetLabel());
    }
    return labels;
}

// Two folders of sounds and a user data folder of this test's own.
class wxDrovanaFrameSoundSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareStartup());
        ASSERT_TRUE(m_folder.IsOk());
        const char* previous = std::getenv("XDG_DATA_HOME");
        m_previousData = previous ? previous : "";
        setenv("XDG_DATA_HOME", m_folder.Path("data").c_str(), 1);
        for (const char* file : {"Hand Drums/clap.wav", "Hand Drums/Snare Rim.wav", "Bells/agogo.wav",
                                 "Bells/cowbell.wav"}) {
            std::filesystem::create_directories(std::filesystem::path(m_folder.Path(file)).parent_path());
            ASSERT_TRUE(WriteWav(m_folder.Path(file))) << file;
        }
    }
    void TearDown() override { setenv("XDG_DATA_HOME", m_previousData.c_str(), 1); }

    wxString Folder(const char* name) const { return wxString::FromUTF8(m_folder.Path(name)); }

    TempFolder m_folder;
    std::string m_previousData;
};

TEST_F(wxDrovanaFrameSoundSetTest, TheChoicesLastItemAddsAFolderAndShowsItsSounds)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    auto* sets = wxDynamicCast(frame->FindWindow(XRCID("sound_cat_choice")), wxChoice);
    ASSERT_NE(sets, nullptr);
    const size_t shipped = frame->GetSetChooser().GetSets().size();
    ASSERT_EQ(sets->GetCount(), shipped + 1);

    const auto choose = [&] {
        SelectItem(sets, wxSoundPanel::AddSetItem());
        WaitFor([&] { return frame->GetSetChooser().GetSets().size() == shipped + 1; }, 3000);
    };
    wxTEST_DIALOG(choose(), ChooseFolder(Folder("Hand Drums")));

    ASSERT_EQ(frame->GetSetChooser().GetSets().size(), shipped + 1);
    EXPECT_EQ(frame->GetSetChooser().GetShownIndex(), int(shipped));
    ASSERT_EQ(sets->GetCount(), shipped + 2);
    EXPECT_EQ(sets->GetString(shipped), "Hand Drums");
    EXPECT_EQ(sets->GetString(shipped + 1), wxSoundPanel::AddSetItem());
    EXPECT_EQ(sets->GetSelection(), int(shipped));
    EXPECT_EQ(PaletteLabels(frame), (std::vector<wxString>{"Rest", "clap", "Snare Rim"}));
    EXPECT_GE(frame->GetPalette()->GetSampleIndex(2), 0);
    EXPECT_GT(frame->GetPalette()->GetIconIndex(2), 0);
    // Kept for the next run, in the user's data folder.
    EXPECT_NE(ReadFile(m_folder.Path("data/drovana/user-sounds.xml")).find("Snare Rim.wav"), std::string::npos);
}

TEST_F(wxDrovanaFrameSoundSetTest, ARhythmFindsItsSoundsByNameAfterTheSetsChangedOrNamesTheSlotsThatLostThem)
{
    const std::string rhythm = m_folder.Path("bells.dv");
    {
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        ASSERT_TRUE(frame->GetSetChooser().AddSoundSet(Folder("Hand Drums")));
        ASSERT_TRUE(frame->GetSetChooser().AddSoundSet(Folder("Bells")));
        // Slot 1 the shipped first sound, slot 2 the cowbell of "Bells".
        const int cowbellIcon = frame->GetPalette()->GetIconIndex(2);
        const int cowbellSample = frame->GetPalette()->GetSampleIndex(2);
        const Sound& kick = frame->GetSetChooser().GetSets()[0].m_sounds[0];
        // Play order: slot 1, then slot 2, which is the last in wheel order.
        FillWheel(frame->GetWheelPanels()[0], Ints({kick.m_iconIndex, cowbellIcon}),
                  Ints({kick.m_sampleIndex, cowbellSample}), "1");
        ASSERT_TRUE(SaveCopy(frame, wxString::FromUTF8(rhythm)));
        // Taking away the set before it moves the bells' numbers.
        ASSERT_TRUE(frame->GetSetChooser().RemoveSoundSet("Hand Drums"));
    }
    EXPECT_NE(ReadFile(rhythm).find("[sounds]\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(rhythm).find("=Bells/cowbell\r\n"), std::string::npos);

    {
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        ASSERT_EQ(frame->GetSetChooser().GetSets().back().m_name, "Bells");
        const Sound& kick = frame->GetSetChooser().GetSets()[0].m_sounds[0];
        const Sound& cowbell = frame->GetSetChooser().GetSets().back().m_sounds[1];
        // Every sound is found: no message.
        SeenMessage none;
        wxTEST_DIALOG(ASSERT_TRUE(OpenCopyQuietly(frame, wxString::FromUTF8(rhythm))),
                      AnswerMessage(none, wxID_OK).Optional());
        EXPECT_FALSE(none.shown) << none.message;
        EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[0]), (std::vector<int>{kick.m_sampleIndex, cowbell.m_sampleIndex}));
        EXPECT_EQ(SlotIcons(frame->GetWheelPanels()[0]), (std::vector<int>{kick.m_iconIndex, cowbell.m_iconIndex}));

        const int cowbellSample = cowbell.m_sampleIndex;
        ASSERT_TRUE(frame->GetSetChooser().RemoveSoundSet("Bells"));
        // Its cowbell is still on the wheel: saved now, it is still named.
        const std::string again = m_folder.Path("again.dv");
        ASSERT_TRUE(SaveCopy(frame, wxString::FromUTF8(again)));
        EXPECT_NE(ReadFile(again).find("=Bells/cowbell\r\n"), std::string::npos) << ReadFile(again);
        // Within this run the removed set's sounds still play, and the file
        // still finds them.
        SeenMessage stillThere;
        wxTEST_DIALOG(ASSERT_TRUE(OpenCopyQuietly(frame, wxString::FromUTF8(again))),
                      AnswerMessage(stillThere, wxID_OK).Optional());
        EXPECT_FALSE(stillThere.shown) << stillThere.message;
        EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[0])[1], cowbellSample);
    }
    {
        // The next run has no "Bells": the slot that played it is named.
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        const Sound& kick = frame->GetSetChooser().GetSets()[0].m_sounds[0];
        SeenMessage seen;
        wxTEST_DIALOG(ASSERT_TRUE(OpenCopyQuietly(frame, wxString::FromUTF8(rhythm))), AnswerMessage(seen, wxID_OK));
        EXPECT_EQ(seen.caption, "Sounds Not Found");
        EXPECT_NE(seen.message.Find("Wheel 1, slot 2: Bells/cowbell"), wxNOT_FOUND) << seen.message;
        EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[0]), (std::vector<int>{kick.m_sampleIndex, -1}));
        EXPECT_EQ(SlotIcons(frame->GetWheelPanels()[0]), (std::vector<int>{kick.m_iconIndex, 0}));
    }
}

// The sounds of a folder have no pictures: each shows its initials, drawn by
// the program. Help > Diagnostics checks the files the program reads, and
// a drawn icon is none of them; a sound file that went away still is.
TEST_F(wxDrovanaFrameSoundSetTest, DiagnosticsChecksTheSetsFilesButNotItsDrawnIcons)
{
    // A run starts with an empty sample table; the frames of the tests
    // before this one left theirs, naming folders that are gone.
    auto* sounds = dynamic_cast<EngineSoundSystem*>(GetSoundSystemHolder()->m_instance);
    ASSERT_NE(sounds, nullptr);
    sounds->Reset();
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->GetSetChooser().AddSoundSet(Folder("Hand Drums")));
    ASSERT_EQ(PaletteLabels(frame), (std::vector<wxString>{"Rest", "clap", "Snare Rim"}));

    class ReadReport : public wxExpectModalBase<wxDiagnosticDialog, ReadReport>
    {
    public:
        explicit ReadReport(wxString& text) : m_text(&text) {}

    protected:
        int OnInvoked(wxDiagnosticDialog* dialog) const override
        {
            *m_text = dialog->m_text->GetValue();
            return wxID_OK;
        }

    private:
        wxString* m_text;
    };
    const auto diagnose = [frame] {
        wxString report;
        wxCommandEvent choose(wxEVT_MENU, XRCID("help_menu_diagnostics"));
        choose.SetEventObject(frame);
        wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(choose), ReadReport(report));
        return report.ToStdString();
    };
    EXPECT_EQ(diagnose(),
              ("All Drovana files seem to be in their proper place.\n" + DataFolderNote(SourceDir())).ToStdString());

    ASSERT_TRUE(std::filesystem::remove(m_folder.Path("Hand Drums/clap.wav")));
    EXPECT_EQ(diagnose(), ("Some Drovana files seem to be missing:\n" + Folder("Hand Drums/clap.wav") + "\n" +
                           DataFolderNote(SourceDir()))
                              .ToStdString());
}

// A set whose folder is gone (a drive not mounted) is skipped at start-up
// with one message; the program starts with the rest.
TEST_F(wxDrovanaFrameSoundSetTest, ASetThatFailsAtStartUpIsSkippedAndTheFrameStarts)
{
    {
        ShownFrame shown;
        ASSERT_TRUE(shown.frame->GetSetChooser().AddSoundSet(Folder("Hand Drums")));
        ASSERT_TRUE(shown.frame->GetSetChooser().AddSoundSet(Folder("Bells")));
    }
    std::filesystem::remove_all(m_folder.Path("Hand Drums"));

    wxDrovanaFrame* frame = nullptr;
    SeenMessage seen;
    wxTEST_DIALOG(frame = new wxDrovanaFrame(nullptr), AnswerMessage(seen, wxID_OK));
    ShownFrame shown(frame);
    EXPECT_TRUE(frame->IsReady());
    EXPECT_EQ(seen.caption, "Sound Sets Skipped");
    EXPECT_NE(seen.message.Find("\"Hand Drums\" is left out"), wxNOT_FOUND) << seen.message;
    EXPECT_NE(seen.message.Find("clap.wav"), wxNOT_FOUND) << seen.message;
    EXPECT_EQ(frame->GetSetChooser().GetSets().back().m_name, "Bells");
    EXPECT_EQ(frame->GetSetChooser().GetSets().end()[-2].m_userSet, false);
}

// Names of files a set is made of that XML cannot hold (ESC) or that have
// blanks at their ends: the set added with them is there at the next start,
// and a rhythm saved with its sounds finds them again.
TEST_F(wxDrovanaFrameSoundSetTest, HostileFileNamesCostNoSetAndNoSlotAfterARestart)
{
    std::filesystem::create_directories(m_folder.Path("ws"));
    for (const char* file : {"ws/esc\x1b[31mred.wav", "ws/ lead.wav", "ws/trail .wav"}) {
        ASSERT_TRUE(WriteWav(m_folder.Path(file))) << file;
    }
    const std::string rhythm = m_folder.Path("ws.dv");
    {
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        ASSERT_TRUE(frame->GetSetChooser().AddSoundSet(Folder("Bells")));
        SeenMessage added;
        wxTEST_DIALOG(ASSERT_TRUE(frame->GetSetChooser().AddSoundSet(Folder("ws"))), AnswerMessage(added, wxID_OK));
        EXPECT_NE(added.message.Find("esc\\x1B[31mred.wav"), wxNOT_FOUND) << added.message;
        const SoundSet& ws = frame->GetSetChooser().GetSets().back();
        ASSERT_EQ(ws.m_sounds.size(), 2u);
        FillWheel(frame->GetWheelPanels()[0], Ints({ws.m_sounds[0].m_iconIndex, ws.m_sounds[1].m_iconIndex}),
                  Ints({ws.m_sounds[0].m_sampleIndex, ws.m_sounds[1].m_sampleIndex}), "1");
        ASSERT_TRUE(SaveCopy(frame, wxString::FromUTF8(rhythm)));
    }
    EXPECT_NE(ReadFile(rhythm).find("=ws/lead\r\n"), std::string::npos) << ReadFile(rhythm);

    // The next run: no message at start, every set there, no slot lost.
    wxDrovanaFrame* frame = nullptr;
    SeenMessage atStart;
    wxTEST_DIALOG(frame = new wxDrovanaFrame(nullptr), AnswerMessage(atStart, wxID_OK).Optional());
    ShownFrame shown(frame);
    EXPECT_FALSE(atStart.shown) << atStart.message;
    ASSERT_EQ(frame->GetSetChooser().GetSets().back().m_name, "ws");
    EXPECT_EQ(frame->GetSetChooser().GetSets().end()[-2].m_name, "Bells");
    const SoundSet& ws = frame->GetSetChooser().GetSets().back();
    ASSERT_EQ(ws.m_sounds.size(), 2u);
    EXPECT_EQ(ws.m_sounds[0].m_name, "lead");
    EXPECT_EQ(ws.m_sounds[1].m_name, "trail");
    SeenMessage lost;
    wxTEST_DIALOG(ASSERT_TRUE(OpenCopyQuietly(frame, wxString::FromUTF8(rhythm))), AnswerMessage(lost, wxID_OK).Optional());
    EXPECT_FALSE(lost.shown) << lost.message;
    EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[0]),
              (std::vector<int>{ws.m_sounds[0].m_sampleIndex, ws.m_sounds[1].m_sampleIndex}));
}

} // namespace

namespace {

// Picks a line of a list dialog.
class ChooseLine : public wxExpectModalBase<wxSingleChoiceDialog, ChooseLine>
{
public:
    explicit ChooseLine(int line) : m_line(line) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override
    {
        dialog->SetSelection(m_line);
        return wxID_OK;
    }

private:
    int m_line;
};

} // namespace

// The sounds of a set you add get the General MIDI notes their names
// suggest; MIDI > Note of a Sound... gives one another, which the export and
// the MIDI output read and the user's catalogue keeps.
TEST_F(wxDrovanaFrameSoundSetTest, ASoundOfYourOwnTakesTheMidiNoteChosenAndKeepsIt)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->GetSetChooser().AddSoundSet(Folder("Hand Drums")));
    // The dialog lists every sound of the user's sets in order.
    int line = -1;
    int count = 0;
    for (const SoundSet& set : frame->GetSetChooser().GetSets()) {
        for (const Sound& sound : set.m_sounds) {
            if (!set.m_userSet) {
                continue;
            }
            EXPECT_EQ(sound.m_gmNote, sound.m_name == "clap" ? 39 : 37) << sound.m_name;
            if (sound.m_name == "Snare Rim") {
                line = count;
            }
            ++count;
        }
    }
    ASSERT_EQ(count, 2);
    ASSERT_GE(line, 0);
    // Snare Rim becomes the snare, 38: the fourth note from 35 after "None".
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("midi_menu_sound_note")), ChooseLine(line),
                  ChooseLine(38 - 35 + 1));
    int note = -1;
    for (const SoundSet& set : frame->GetSetChooser().GetSets()) {
        for (const Sound& sound : set.m_sounds) {
            if (set.m_userSet && sound.m_name == "Snare Rim") {
                note = sound.m_gmNote;
            }
        }
    }
    EXPECT_EQ(note, 38);
    const std::string catalogue = ReadFile(m_folder.Path("data/drovana/user-sounds.xml"));
    EXPECT_NE(catalogue.find("<GMNOTE>38</GMNOTE>"), std::string::npos) << catalogue;
    EXPECT_NE(catalogue.find("<GMNOTE>39</GMNOTE>"), std::string::npos) << catalogue;
}
