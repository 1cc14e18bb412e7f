// SPDX-License-Identifier: MIT
// The sound sets without the main frame: the shipped catalogue, folders
// added and removed, the choice in the sound panel, over a window of the
// test's own.
#include "SoundSetChooser.h"

#include "AppSettings.h"
#include "FrameTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/testing.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a SoundSetChooser against a bare frame and sound panel, with its settings file and data
// home inside a temporary folder. SetUp writes small sound folders, loads the chooser, ties it to
// the panel's choice and records how many sets it starts with. The tests then add, remove or
// choose sets and compare list, choice, remembered name and change count with that start. Choices
// reach the chooser as events from the panel, while adding and removing call it directly.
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
    // At 44100 frames a second, 2205 mono frames last 0.05 s. The constant level of 8000 is about
    // a quarter of the 16-bit range, so the file is not silence.
    const std::vector<short> frames(2205, 8000);
    // The result is kept rather than returned here, so that a short write still closes the file.
    const bool ok = sf_writef_short(file, frames.data(), 2205) == 2205;
    sf_close(file);
    return ok;
}

class SoundSetChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareStartup());
        ASSERT_TRUE(m_folder.IsOk());
        const char* previous = std::getenv("XDG_DATA_HOME");
        // Copied at once, because the setenv below may invalidate the pointer getenv gave.
        m_previousData = previous ? previous : "";
        setenv("XDG_DATA_HOME", m_folder.Path("data").c_str(), 1);
        for (const char* file : {"Bells/agogo.wav", "Bells/cowbell.wav"}) {
            // Both files share the parent Bells; create_directories accepts a folder that exists,
            // so the second pass does not fail.
            std::filesystem::create_directories(std::filesystem::path(m_folder.Path(file)).parent_path());
            ASSERT_TRUE(WriteWav(m_folder.Path(file))) << file;
        }
        // A folder with no sounds, and one whose only sound does not read.
        std::filesystem::create_directories(m_folder.Path("Empty"));
        std::filesystem::create_directories(m_folder.Path("Broken"));
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test reads it.
        std::ofstream(m_folder.Path("Broken/thud.wav")) << "not a sound";

        // Only a local file is named and used, which keeps system-wide settings out of the test.
        m_config = std::make_unique<wxFileConfig>("", "", wxString::FromUTF8(m_folder.Path("settings.ini")), "",
                                                  wxCONFIG_USE_LOCAL_FILE);
        m_settings = std::make_unique<AppSettings>(m_config.get());
        m_window = new wxFrame(nullptr, wxID_ANY, "sets");
        m_panel = new wxSoundPanel(m_window);
        m_chooser = std::make_unique<SoundSetChooser>(*m_window, *m_settings);
        ASSERT_TRUE(m_chooser->Load());
        m_chooser->AttachChoice(*m_panel);
        // Set after Load and AttachChoice, so nothing they report is counted and each test starts
        // from 0.
        m_chooser->SetShownHandler([this] { ++m_shownChanges; });
        m_shipped = m_chooser->GetSets().size();
        // The tests choose the set at index 1, which needs at least two.
        ASSERT_GE(m_shipped, 2u);
    }

    void TearDown() override
    {
        // The chooser was given the window and the panel, so it goes before they do.
        m_chooser.reset();
        // Destroy only schedules a frame's deletion, and the panel goes with its parent. The pause
        // gives that time to happen.
        m_window->Destroy();
        Settle(30);
        setenv("XDG_DATA_HOME", m_previousData.c_str(), 1);
    }

    wxString Folder(const char* name) const { return wxString::FromUTF8(m_folder.Path(name)); }
    wxChoice* Choice() const { return wxDynamicCast(m_panel->FindWindow(XRCID("sound_cat_choice")), wxChoice); }

    // Members are destroyed in reverse order: the settings before the config they point to, and
    // the config, which may still write its file, before the folder holding it.
    TempFolder m_folder;
    std::string m_previousData;
    std::unique_ptr<wxFileConfig> m_config;
    std::unique_ptr<AppSettings> m_settings;
    wxFrame* m_window = nullptr;
    wxSoundPanel* m_panel = nullptr;
    std::unique_ptr<SoundSetChooser> m_chooser;
    size_t m_shipped = 0;
    int m_shownChanges = 0;
};

// Chosen in the sound panel with the keyboard: the set is shown, told and
// remembered; the set shown already changes nothing.
TEST_F(SoundSetChooserTest, ChoosingASetShowsItAndRemembersIt)
{
    m_window->Show();
    ASSERT_TRUE(WaitFor([this] { return m_panel->IsShownOnScreen(); }));
    wxChoice* choice = Choice();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetCount(), m_shipped + 1);
    EXPECT_EQ(choice->GetSelection(), 0);
    // Addresses are compared: the shown set is an element of the chooser's own list, not a copy.
    EXPECT_EQ(m_chooser->GetShownSet(), &m_chooser->GetSets()[0]);

    const wxString second = m_chooser->GetSets()[1].m_name;
    ASSERT_TRUE(SelectItem(choice, second));
    ASSERT_TRUE(WaitFor([this] { return m_chooser->GetShownIndex() == 1; }));
    EXPECT_EQ(m_shownChanges, 1);
    EXPECT_EQ(m_settings->GetSoundSet(), second);
    EXPECT_EQ(m_chooser->GetSampleName(m_chooser->GetSets()[1].m_sounds[0].m_sampleIndex),
              m_chooser->GetSets()[1].m_sounds[0].m_name);
    EXPECT_EQ(m_chooser->GetSampleName(-1), "Rest");

    // Sent by hand straight to the choice's handlers. ProcessEvent returns once they have run, so
    // the count can be checked without waiting.
    wxCommandEvent again(wxEVT_CHOICE, choice->GetId());
    again.SetEventObject(choice);
    again.SetInt(1);
    again.SetString(second);
    choice->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(m_shownChanges, 1) << "the set shown already";
}

// Added, a folder's set is listed before the choice's last item, shown and
// remembered; removed, the palette keeps the set it showed, or the first.
// Rhythm files still name the removed set's sounds in this run.
TEST_F(SoundSetChooserTest, AddedSetsAreShownAndRemovedOnesLeaveTheChoice)
{
    ASSERT_TRUE(m_chooser->AddSoundSet(Folder("Bells")));
    ASSERT_EQ(m_chooser->GetSets().size(), m_shipped + 1);
    // A new set goes to the end. With 2 shipped sets, Bells gets index 2 and the choice has 4
    // items, the last being the one that adds a set.
    EXPECT_EQ(m_chooser->GetShownIndex(), int(m_shipped));
    EXPECT_EQ(m_shownChanges, 1);
    EXPECT_EQ(m_settings->GetSoundSet(), "Bells");
    wxChoice* choice = Choice();
    ASSERT_EQ(choice->GetCount(), m_shipped + 2);
    EXPECT_EQ(choice->GetString(m_shipped), "Bells");
    EXPECT_EQ(choice->GetString(m_shipped + 1), wxSoundPanel::AddSetItem());
    EXPECT_EQ(choice->GetSelection(), int(m_shipped));

    ASSERT_TRUE(m_chooser->RemoveSoundSet("Bells"));
    EXPECT_EQ(m_chooser->GetSets().size(), m_shipped);
    EXPECT_EQ(m_chooser->GetShownIndex(), 0) << "the set shown went";
    // Falling back to the first set counts as a change too: one for adding, one for removing.
    EXPECT_EQ(m_shownChanges, 2);
    EXPECT_EQ(choice->GetCount(), m_shipped + 1);
    const SoundSetArray* naming = m_chooser->GetNamingSets();
    ASSERT_EQ(naming->size(), m_shipped + 1);
    EXPECT_EQ(naming->back().m_name, "Bells");

    // Removing a set not shown keeps the one shown.
    ASSERT_TRUE(m_chooser->AddSoundSet(Folder("Bells")));
    // SetSelection sends no event, so the one a user's choice would cause is built below.
    Choice()->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, Choice()->GetId());
    chosen.SetEventObject(Choice());
    chosen.SetInt(1);
    chosen.SetString(Choice()->GetString(1));
    Choice()->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(m_chooser->GetShownIndex(), 1);
    ASSERT_TRUE(m_chooser->RemoveSoundSet("Bells"));
    // Bells stood after every shipped set, so its removal shifts no index before it.
    EXPECT_EQ(m_chooser->GetShownIndex(), 1);
    EXPECT_EQ(Choice()->GetSelection(), 1);
}

// Refused: nothing changes, and the message names the folder or set and
// the reason.
TEST_F(SoundSetChooserTest, RefusedFoldersAndSetsAreToldByNameAndReason)
{
    const struct {
        const char* folder;
        const char* reason;
    } folders[] = {{"Empty", "No sound set was added"}, {"Broken", "none of the files in"}};
    for (const auto& c : folders) {
        SCOPED_TRACE(c.folder);
        SeenMessage seen;
        // The hook answers the message box and fills seen; wxTEST_DIALOG itself fails if no box
        // appears.
        wxTEST_DIALOG(EXPECT_FALSE(m_chooser->AddSoundSet(Folder(c.folder))), AnswerMessage(seen, wxID_OK));
        EXPECT_NE(seen.message.Find(c.reason), wxNOT_FOUND) << seen.message;
        EXPECT_NE(seen.message.Find(c.folder), wxNOT_FOUND) << seen.message;
        EXPECT_EQ(m_chooser->GetSets().size(), m_shipped);
        EXPECT_EQ(m_shownChanges, 0);
    }
    const wxString shipped = m_chooser->GetSets()[0].m_name;
    // A shipped set and a name no set has are refused with the same message.
    for (const wxString& name : {shipped, wxString("Nowhere")}) {
        SCOPED_TRACE(name.ToStdString());
        SeenMessage seen;
        wxTEST_DIALOG(EXPECT_FALSE(m_chooser->RemoveSoundSet(name)), AnswerMessage(seen, wxID_OK));
        EXPECT_NE(seen.message.Find("The sound set \"" + name + "\" could not be removed: \"" + name +
                                    "\" is not a sound set you added."),
                  wxNOT_FOUND)
            << seen.message;
        EXPECT_EQ(m_chooser->GetSets().size(), m_shipped);
    }
    // Sounds > Remove Sound Set... with none added says how to add one.
    SeenMessage none;
    wxTEST_DIALOG(m_chooser->ChooseSetToRemove(), AnswerMessage(none, wxID_OK));
    EXPECT_NE(none.message.Find("You have added no sound sets."), wxNOT_FOUND) << none.message;
}

} // namespace
