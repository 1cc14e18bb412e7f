// SPDX-License-Identifier: MIT
// File > Export MIDI... and File > Export Picture... in the real frame,
// chosen from the keyboard, with the dialogs answered through wxTEST_DIALOG.
#include "ExportCommands.h"

#include "FrameTestSupport.h"
#include "MidiDump.h"
#include "SvgImages.h"
#include "TempConfig.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/testing.h>

#include <gtk/gtk.h>

#include <memory>
#include <string>

namespace {

class AnswerSaveDialog : public wxExpectModalBase<wxFileDialog, AnswerSaveDialog>
{
public:
    AnswerSaveDialog(wxString& wildcard, const wxString& path) : m_wildcard(&wildcard), m_path(path) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_wildcard = dialog->GetWildcard();
        // The native chooser takes the path in from its event loop.
        dialog->SetPath(m_path);
        EXPECT_TRUE(WaitFor([dialog, this] { return dialog->GetPath() == m_path; }, 2000)) << m_path;
        return wxID_OK;
    }

private:
    wxString* m_wildcard;
    wxString m_path;
};

class AnswerSize : public wxExpectModalBase<wxSingleChoiceDialog, AnswerSize>
{
public:
    AnswerSize(int& offered, int choice) : m_offered(&offered), m_choice(choice) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override
    {
        *m_offered = dialog->GetSelection();
        // On the screen as the user sees it: the list shows every entry
        // whole, with nothing to scroll, across or down.
        dialog->Show();
        WaitFor([dialog] { return dialog->IsShownOnScreen(); });
        Settle(100);
        wxListBox* list = nullptr;
        for (wxWindow* child : dialog->GetChildren()) {
            list = list ? list : wxDynamicCast(child, wxListBox);
        }
        EXPECT_NE(list, nullptr);
        if (list != nullptr) {
            GtkWidget* scrolled = list->GetHandle();
            GtkWidget* rows = gtk_bin_get_child(GTK_BIN(scrolled));
            int needed = 0;
            gtk_widget_get_preferred_width(rows, nullptr, &needed);
            GtkAdjustment* across = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(scrolled));
            EXPECT_LE(gtk_adjustment_get_upper(across), gtk_adjustment_get_page_size(across))
                << "the rows need " << needed << " pixels";
            GtkAdjustment* down = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled));
            EXPECT_LE(gtk_adjustment_get_upper(down), gtk_adjustment_get_page_size(down))
                << "the rows are " << gtk_adjustment_get_upper(down) << " pixels tall";
        }
        dialog->Hide();
        dialog->SetSelection(m_choice);
        return wxID_OK;
    }

private:
    int* m_offered;
    int m_choice;
};

class ExportCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("GSETTINGS_BACKEND", "memory", 0);
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
        ASSERT_TRUE(m_folder.IsOk());
        m_config = std::make_unique<TempConfig>();
    }

    void TearDown() override { m_config.reset(); }

    // Alt+F opens the File menu, the item's underlined letter chooses it;
    // then the event loop runs until done() or the time is up.
    static void ChooseFromFileMenu(wxDrovanaFrame* frame, char mnemonic, const std::function<bool()>& done)
    {
        frame->Raise();
        frame->SetFocus();
        Settle(100);
        wxUIActionSimulator sim;
        sim.Char('f', wxMOD_ALT);
        Settle(200);
        sim.Char(mnemonic);
        WaitFor(done, 5000);
    }

    TempFolder m_folder;
    std::unique_ptr<TempConfig> m_config;
};

// The example's cowbell and conga at its tempo: what the frame plays is what
// the file holds, read back by python3-mido.
TEST_F(ExportCommandsTest, ExportMidiWritesTheRhythmOnScreen)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->OpenRhythmFile(SourceDir() + "/Examples/Polyrhythm 3 against 2.dv", false));
    const std::string path = m_folder.Path("poly.mid");
    wxString wildcard;
    const auto choose = [&] {
        ChooseFromFileMenu(frame, 'm', [&path] { return !ReadBytes(path).empty(); });
    };
    wxTEST_DIALOG(choose(), AnswerSaveDialog(wildcard, wxString::FromUTF8(path)));
    EXPECT_EQ(wildcard, "MIDI files (*.mid)|*.mid");

    const MidiDump dump = DumpMidi(path);
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.lines.front(), "type 1 960 3");
    EXPECT_EQ(LinesStartingWith(dump, "0 "), (std::vector<std::string>{"0 0 tempo 500000"}));
    const std::vector<std::string> wheel1 = LinesStartingWith(dump, "1 ");
    const std::vector<std::string> wheel2 = LinesStartingWith(dump, "2 ");
    ASSERT_EQ(wheel1.size(), 96u);
    ASSERT_EQ(wheel2.size(), 64u);
    EXPECT_EQ(wheel1[2], "1 640 on 10 56 90");
    EXPECT_EQ(wheel2[2], "2 960 on 10 63 90");
}

TEST_F(ExportCommandsTest, ExportPictureWritesTheChosenSize)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->OpenRhythmFile(SourceDir() + "/Examples/Polyrhythm 3 against 2.dv", false));
    const std::string path = m_folder.Path("poly.png");
    wxString wildcard;
    int offered = -1;
    const auto choose = [&] {
        ChooseFromFileMenu(frame, 'p', [&path] { return !ReadBytes(path).empty(); });
    };
    wxTEST_DIALOG(choose(), AnswerSaveDialog(wildcard, wxString::FromUTF8(path)), AnswerSize(offered, 0));
    EXPECT_EQ(wildcard, "PNG images (*.png)|*.png|SVG drawings (*.svg)|*.svg");
    EXPECT_EQ(offered, ExportCommands::kDefaultSizeChoice);

    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetSize(), ExportCommands::PictureSizes().front());
}

// A drawing carries its icons inside it and leaves no file behind, in the
// chosen folder or in the temporary one.
TEST_F(ExportCommandsTest, ExportPictureAsSvgHoldsItsIconsAndLeavesNoOtherFile)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->OpenRhythmFile(SourceDir() + "/Examples/Polyrhythm 3 against 2.dv", false));
    TempFolder temporary;
    ASSERT_TRUE(temporary.IsOk());
    const wxString previous = wxGetenv("TMPDIR");
    wxSetEnv("TMPDIR", wxString::FromUTF8(temporary.Root()));
    const std::string path = m_folder.Path("poly.svg");
    wxString wildcard;
    int offered = -1;
    const auto choose = [&] {
        ChooseFromFileMenu(frame, 'p', [&path] { return !ReadBytes(path).empty(); });
    };
    wxTEST_DIALOG(choose(), AnswerSaveDialog(wildcard, wxString::FromUTF8(path)), AnswerSize(offered, 0));
    if (previous.empty()) {
        wxUnsetEnv("TMPDIR");
    } else {
        wxSetEnv("TMPDIR", previous);
    }

    wxArrayString links;
    ASSERT_TRUE(ReadSvgImageLinks(wxString::FromUTF8(path), links));
    // At least the icon of each of the five slots on the wheels.
    EXPECT_GE(links.size(), 5u);
    for (const wxString& link : links) {
        wxImage icon;
        EXPECT_TRUE(DecodePngDataLink(link, icon)) << link.Left(80);
    }
    EXPECT_EQ(temporary.Entries(), std::set<std::string>{});
    EXPECT_EQ(m_folder.Entries(), std::set<std::string>{"poly.svg"});
}

// A file that cannot be written: the user is told which and why.
TEST_F(ExportCommandsTest, AFailedExportIsShownWithTheFileAndTheReason)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const wxString path = "/proc/drovana-export.mid";
    wxString wildcard;
    SeenMessage seen;
    const auto choose = [&] { ChooseFromFileMenu(frame, 'm', [&seen] { return seen.shown; }); };
    wxTEST_DIALOG(choose(), AnswerSaveDialog(wildcard, path), AnswerMessage(seen, wxID_OK));
    EXPECT_EQ(seen.caption, "Export MIDI");
    EXPECT_TRUE(seen.message.Contains(path)) << seen.message;
    EXPECT_TRUE(seen.style & wxICON_ERROR);
}

} // namespace
