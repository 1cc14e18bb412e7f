// SPDX-License-Identifier: MIT
#include "wxDiagnosticDialog.h"

#include "DrovanaFilesFixture.h"
#include "EngineSoundSystem.h"
#include "GtestDialogHook.h"
#include "IconSystem.h"
#include "ResourceFiles.h"
#include "SystemHolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

// Checks that the diagnostic dialog reports start-up files and loaded media that are missing or
// damaged, and that its window shows the report whole and closes with Ok. The fixture fills a
// working folder with usable files and renews the icon and sound tables. A test then spoils some
// files before it builds the dialog, because the constructor already runs the check and writes the
// report. FindMissingFiles and FindDamagedFiles repeat the check on a dialog that exists. The
// tables are reached through global holders, so they are renewed both before and after a test.
const char* const kAllPresent = "All Drovana files seem to be in their proper place.";
const char* const kSomeMissing = "Some Drovana files seem to be missing:\n";
// Differs from wxID_OK, so a dialog that its action fails to close gives a wrong answer instead of
// hanging the test run.
const int kTimedOut = 4242;

// Fresh, empty media tables for every test, as the program has at start-up.
void RenewMediaSystems()
{
    // The tests fetch m_instance from the holders in their own bodies, after SetUp has come
    // through here, and so work on the new instances.
    GetIconSystemHolder()->Destroy();
    GetIconSystemHolder()->Create();
    GetSoundSystemHolder()->Destroy();
    GetSoundSystemHolder()->Create();
}

class wxDiagnosticDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-filled folder.
        ASSERT_TRUE(m_dir.IsOk());
        ASSERT_TRUE(PutStartupFiles(m_dir));
        RenewMediaSystems();
    }

    // Paths loaded by a test point into its own folder. Left in the tables, they would turn up as
    // missing files in the dialogs of later tests.
    void TearDown() override { RenewMediaSystems(); }

    // Shows the dialog modally and runs action inside its modal loop; a
    // dialog still open after a few seconds is ended with kTimedOut.
    int ShowModalAndDo(wxDiagnosticDialog& dialog, const std::function<void()>& action)
    {
        // The timer is local: it is stopped by its destructor once ShowModal has returned, so it
        // cannot fire on a dialog that is gone.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            // EndModal may only be called while the modal loop runs.
            if (dialog.IsModal()) {
                dialog.EndModal(kTimedOut);
            }
        });
        guard.StartOnce(5000);
        // Queued here and run by the event loop that ShowModal starts below; called directly, the
        // action would run before the dialog is on screen. The action is captured by copy, the
        // dialog by reference, which holds because the caller keeps it until ShowModal returns.
        dialog.CallAfter([&dialog, action] {
            WaitFor([&dialog] { return dialog.IsShownOnScreen(); });
            Settle(100);
            action();
        });
        return dialog.ShowModal();
    }

    ScopedWorkDir m_dir;
};

TEST_F(wxDiagnosticDialogTest, ReportTextNamesWhatIsMissing)
{
    struct Case
    {
        const char* removed; // nullptr: nothing
        wxString expected;
    };
    const Case cases[] = {
        {nullptr, wxString(kAllPresent) + "\n" + DataFolderNote(m_dir.Path())},
        {"resource/wheel_panel.xrc",
         wxString(kSomeMissing) + FullPath(m_dir, "resource/wheel_panel.xrc") + "\n" + DataFolderNote(m_dir.Path())},
        {"Sounds/ICON.bmp",
         wxString(kSomeMissing) + FullPath(m_dir, "Sounds/ICON.bmp") + "\n" + DataFolderNote(m_dir.Path())},
    };
    for (const Case& c : cases) {
        // Puts back the file the previous case removed, so that each case has at most its own file
        // missing.
        ASSERT_TRUE(PutStartupFiles(m_dir));
        if (c.removed) {
            ASSERT_TRUE(wxRemoveFile(FullPath(m_dir, c.removed)));
        }
        wxDiagnosticDialog dialog(nullptr);
        EXPECT_EQ(dialog.m_text->GetValue(), c.expected) << (c.removed ? c.removed : "none");
        EXPECT_EQ(dialog.m_missing.size(), c.removed ? 1u : 0u);
    }
}

TEST_F(wxDiagnosticDialogTest, MissingFilesComeInListOrderResourceBeforeSoundsSamplesBeforePictures)
{
    // Tables as the main frame leaves them: a present and a missing sample,
    // a missing and a present picture.
    ASSERT_TRUE(PutFile(m_dir, "Sounds/kick.wav"));
    ASSERT_TRUE(PutFile(m_dir, "Sounds/rest.bmp"));
    // The holder gives the base type; the cast to EngineSoundSystem further down is needed only to
    // count the samples.
    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    sounds->LoadSample(FullPath(m_dir, "Sounds/kick.wav"));
    sounds->LoadSample(FullPath(m_dir, "Sounds/gone.wav"));
    IconSystem* icons = GetIconSystemHolder()->m_instance;
    icons->LoadIcon(FullPath(m_dir, "Sounds/gone.bmp"));
    icons->LoadIcon(FullPath(m_dir, "Sounds/rest.bmp"));
    // A file that could not be loaded keeps its entry in the table. The dialog depends on this:
    // without the entry it would have no path to report.
    ASSERT_EQ(dynamic_cast<EngineSoundSystem*>(sounds)->m_samples.size(), 2u);
    ASSERT_EQ(icons->m_icons.size(), 2u);

    // Spoiled in another order than the one expected back.
    ASSERT_TRUE(wxRemoveFile(FullPath(m_dir, "Sounds/ICON.bmp")));
    ASSERT_TRUE(wxRemoveFile(FullPath(m_dir, "Sounds/sounds.xml")));
    // A folder now bears the catalogue's name. It must still count as missing, so a check that
    // only asks whether the path exists would fail here.
    ASSERT_TRUE(wxMkdir(FullPath(m_dir, "Sounds/sounds.xml")));
    ASSERT_TRUE(wxRemoveFile(FullPath(m_dir, "resource/wheel_panel.xrc")));
    ASSERT_TRUE(wxRemoveFile(FullPath(m_dir, "resource/base_triangle.bmp")));

    wxDiagnosticDialog dialog(nullptr);

    wxArrayString expected;
    // Start-up files come first, those in resource before those in Sounds, then the samples and
    // pictures from the tables. The present kick.wav and rest.bmp must not appear.
    for (const char* name : {"resource/base_triangle.bmp", "resource/wheel_panel.xrc", "Sounds/sounds.xml",
                             "Sounds/ICON.bmp", "Sounds/gone.wav", "Sounds/gone.bmp"}) {
        expected.Add(FullPath(m_dir, name));
    }
    EXPECT_EQ(dialog.m_missing, expected);
    wxString text = kSomeMissing;
    for (const wxString& path : expected) {
        text += path + "\n";
    }
    EXPECT_EQ(dialog.m_text->GetValue(), text + DataFolderNote(m_dir.Path()));
    EXPECT_FALSE(ResourceFilesPresent());

    // Checking again starts from an empty list.
    ASSERT_TRUE(wxFileName::Rmdir(FullPath(m_dir, "Sounds/sounds.xml")));
    ASSERT_TRUE(PutStartupFiles(m_dir));
    ASSERT_TRUE(PutFile(m_dir, "Sounds/gone.wav"));
    // True means something is still missing. The sample gone.wav was put on the disk but not
    // loaded again, so the check looks at the disk and not at the outcome of the earlier load.
    EXPECT_TRUE(dialog.FindMissingFiles());
    // Builds a list of one string, expected[5], which is Sounds/gone.bmp.
    EXPECT_EQ(dialog.m_missing, wxArrayString(1, &expected[5]));
    ASSERT_TRUE(PutFile(m_dir, "Sounds/gone.bmp"));
    EXPECT_FALSE(dialog.FindMissingFiles());
    EXPECT_TRUE(dialog.m_missing.empty());
    EXPECT_TRUE(ResourceFilesPresent());
}

// A sound without a picture shows its initials, drawn by the program: the
// icon store holds the drawing under a name that is no path, and only the
// pictures read from files are checked.
TEST_F(wxDiagnosticDialogTest, DrawnIconsAreNoFilesAndNeverReportedMissing)
{
    // The drawing is put on the palette's plate.
    ASSERT_TRUE(wxCopyFile(SourceDir() + "/resource/base_triangle.bmp", FullPath(m_dir, "resource/base_triangle.bmp")));
    IconSystem* icons = GetIconSystemHolder()->m_instance;
    ASSERT_GE(icons->LoadDrawnIcon("Snare Rim"), 0);
    // The missing picture stands between two drawn ones, so the check must pass over a drawn entry
    // and go on to those after it.
    icons->LoadIcon(FullPath(m_dir, "Sounds/gone.bmp"));
    ASSERT_GE(icons->LoadDrawnIcon("clap"), 0);
    ASSERT_EQ(icons->m_icons.size(), 3u);

    wxDiagnosticDialog dialog(nullptr);

    const wxString gone = FullPath(m_dir, "Sounds/gone.bmp");
    EXPECT_EQ(dialog.m_missing, wxArrayString(1, &gone));
    EXPECT_EQ(dialog.m_text->GetValue().ToStdString(),
              (kSomeMissing + gone + "\n" + DataFolderNote(m_dir.Path())).ToStdString());
    EXPECT_FALSE(ResourceFilesPresent());
    ASSERT_TRUE(PutFile(m_dir, "Sounds/gone.bmp"));
    EXPECT_FALSE(dialog.FindMissingFiles());
    EXPECT_TRUE(ResourceFilesPresent());
}

TEST_F(wxDiagnosticDialogTest, DamagedFilesAreListedWithTheirReasonAfterTheMissingOnes)
{
    // Well-formed XML that lacks the object the program loads by name: the file is present, yet
    // counts as damaged.
    ASSERT_TRUE(PutText(m_dir, "resource/wheel_panel.xrc", "<resource><object name=\"other\"/></resource>"));
    ASSERT_TRUE(PutText(m_dir, "Sounds/sounds.xml", ""));
    ASSERT_TRUE(wxRemoveFile(FullPath(m_dir, "Sounds/ICON.bmp")));

    wxDiagnosticDialog dialog(nullptr);

    // Fatal on purpose, as the lines below read m_damaged[1].
    ASSERT_EQ(dialog.m_damaged.size(), 2u);
    // The missing block ends with an empty line, then each damaged path is followed by its reason,
    // indented by four spaces. The catalogue's reason is taken from the dialog itself, and only
    // its beginning is checked separately below.
    const wxString expected = wxString(kSomeMissing) + FullPath(m_dir, "Sounds/ICON.bmp") + "\n\n" +
                              "Some Drovana files seem to be damaged:\n" + FullPath(m_dir, "resource/wheel_panel.xrc") +
                              "\n    it has no object named \"wheel_panel\"\n" + FullPath(m_dir, "Sounds/sounds.xml") +
                              "\n    " + dialog.m_damaged[1].reason + "\n" + DataFolderNote(m_dir.Path());
    EXPECT_EQ(dialog.m_text->GetValue(), expected);
    EXPECT_TRUE(dialog.m_damaged[1].reason.StartsWith("it is not a sound catalogue")) << dialog.m_damaged[1].reason;
}

TEST_F(wxDiagnosticDialogTest, LayoutsCheckedAlreadyAreReportedAsGivenAndTheCatalogueFromTheDisk)
{
    // The disk's wheel layout is damaged too: only the verdicts given count.
    ASSERT_TRUE(PutText(m_dir, "resource/wheel_panel.xrc", "<resource><object name=\"other\"/></resource>"));
    ASSERT_TRUE(PutText(m_dir, "Sounds/sounds.xml", ""));
    // A verdict is a path with its reason. It is reported although nothing in this test spoils
    // sound_panel.xrc on the disk.
    const std::vector<DamagedFile> checked = {{FullPath(m_dir, "resource/sound_panel.xrc"), "why it failed"}};

    wxDiagnosticDialog dialog(nullptr, checked);

    // The two are the layout given and the empty catalogue. A third entry would mean that the
    // wheel layout had been read from the disk as well.
    ASSERT_EQ(dialog.m_damaged.size(), 2u);
    const wxString expected = wxString("Some Drovana files seem to be damaged:\n") + checked[0].path +
                              "\n    why it failed\n" + FullPath(m_dir, "Sounds/sounds.xml") + "\n    " +
                              dialog.m_damaged[1].reason + "\n" + DataFolderNote(m_dir.Path());
    EXPECT_EQ(dialog.m_text->GetValue(), expected);
    EXPECT_TRUE(dialog.m_damaged[1].reason.StartsWith("it is not a sound catalogue")) << dialog.m_damaged[1].reason;
    // Asked again, it still takes the layouts as given.
    ASSERT_TRUE(PutText(m_dir, "Sounds/sounds.xml", UsableStartupText("Sounds/sounds.xml")));
    // With the catalogue repaired, only the given verdict is left, and it alone keeps the answer
    // true.
    EXPECT_TRUE(dialog.FindDamagedFiles());
    ASSERT_EQ(dialog.m_damaged.size(), 1u);
    EXPECT_EQ(dialog.m_damaged[0].path, checked[0].path);
}

TEST_F(wxDiagnosticDialogTest, OpensLargeEnoughToShowEveryPathWhole)
{
    // Long paths, as a program kept deep in a home folder has them.
    const wxString deep = "a-folder-with-a-rather-long-name/another-folder-with-a-long-name/yet-another-one";
    ASSERT_TRUE(wxFileName::Mkdir(FullPath(m_dir, deep), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The program's files are looked for under the working folder, so moving into an empty one
    // makes all of them missing, each with a long path.
    ASSERT_TRUE(wxSetWorkingDirectory(FullPath(m_dir, deep)));
    // The order matters: the first round needs the folder empty, and the files written in the
    // second stay there.
    for (const bool allThere : {false, true}) {
        if (allThere) {
            for (const wxString& name : ExpectedStartupFiles()) {
                ASSERT_TRUE(PutText(m_dir, deep + "/" + name, UsableStartupText(name)));
            }
        }
        wxDiagnosticDialog dialog(nullptr);
        EXPECT_EQ(dialog.m_missing.empty(), allThere);
        dialog.Show();
        ASSERT_TRUE(WaitFor([&dialog] { return dialog.IsShownOnScreen(); }));
        Settle(200);
        // The whole report is in view: its longest line and all its lines.
        wxClientDC dc(dialog.m_text);
        // The extent must be measured in the control's own font to be comparable with its client
        // size.
        dc.SetFont(dialog.m_text->GetFont());
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetMultiLineTextExtent(dialog.m_text->GetValue(), &width, &height);
        EXPECT_GT(dialog.m_text->GetClientSize().x, width);
        EXPECT_GT(dialog.m_text->GetClientSize().y, height);
        dialog.Hide();
    }
}

TEST_F(wxDiagnosticDialogTest, WindowHasItsTitleControlsAndParent)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    // The casts give both entries one type, which the braced list needs. Each dialog is destroyed
    // at the end of its round, before the frame that may be its parent.
    for (wxWindow* parent : {static_cast<wxWindow*>(nullptr), static_cast<wxWindow*>(frame)}) {
        wxDiagnosticDialog dialog(parent);
        EXPECT_EQ(dialog.GetParent(), parent);
        EXPECT_EQ(dialog.GetTitle(), "Drovana Diagnostics");
        EXPECT_STREQ(dialog.GetClassInfo()->GetClassName(), L"wxDiagnosticDialog");
        EXPECT_TRUE(dialog.HasFlag(wxCLOSE_BOX));
        EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
        ASSERT_NE(dialog.m_okButton, nullptr);
        EXPECT_EQ(dialog.m_okButton->GetLabel(), "Ok");
        EXPECT_EQ(dialog.m_okButton->GetId(), wxID_OK);
        ASSERT_NE(dialog.m_text, nullptr);
        // The report can be selected, edited and scrolled sideways.
        EXPECT_TRUE(dialog.m_text->IsMultiLine());
        EXPECT_TRUE(dialog.m_text->IsEditable());
        EXPECT_TRUE(dialog.m_text->HasFlag(wxHSCROLL));
        EXPECT_EQ(dialog.GetSizer(), dialog.m_sizer);
    }
    frame->Destroy();
}

TEST_F(wxDiagnosticDialogTest, ReportGrowsWithTheDialogAndTheButtonStaysBelowIt)
{
    ASSERT_TRUE(wxRemoveFile(FullPath(m_dir, "resource/wheel_panel.xrc")));
    wxDiagnosticDialog dialog(nullptr);
    const wxSize minimum = dialog.GetMinSize();
    EXPECT_GE(minimum.x, 300);
    EXPECT_GE(minimum.y, 100);

    dialog.Show();
    // Larger than the minimum size, so there is spare room and the checks show which control takes
    // it.
    dialog.SetSize(700, 500);
    dialog.Layout();
    Settle();
    const wxSize client = dialog.GetClientSize();
    const wxRect text = dialog.m_text->GetRect();
    const wxRect button = dialog.m_okButton->GetRect();

    EXPECT_EQ(text.GetLeft(), 0);
    EXPECT_EQ(text.GetWidth(), client.x);
    // wxRect's bottom is the last row inside the rectangle, hence the - 1 here and in the gap
    // below. With the text ending at row 399 and the button starting at 410, the gap is 410 - 399
    // - 1 = 10.
    EXPECT_EQ(button.GetBottom(), client.y - 1);
    EXPECT_EQ(button.GetTop() - text.GetBottom() - 1, 10); // the row gap
    EXPECT_EQ(button.GetHeight(), dialog.m_okButton->GetBestSize().y);
    // Centred in its cell, which spans the width.
    EXPECT_NEAR(button.GetLeft() + button.GetWidth() / 2.0, client.x / 2.0, 1.0);
    dialog.Hide();
}

TEST_F(wxDiagnosticDialogTest, OkButtonAndCloseBoxBothEndWithOk)
{
    {
        wxDiagnosticDialog dialog(nullptr);
        const int answer = ShowModalAndDo(dialog, [&dialog] {
            wxUIActionSimulator mouse;
            // The simulator moves the pointer in screen coordinates, so the button's rectangle
            // within the dialog would not do.
            const wxRect button = dialog.m_okButton->GetScreenRect();
            mouse.MouseMove(button.GetLeft() + button.GetWidth() / 2, button.GetTop() + button.GetHeight() / 2);
            mouse.MouseClick();
        });
        EXPECT_EQ(answer, wxID_OK) << "Ok button";
    }
    {
        // What the title bar's close box sends.
        wxDiagnosticDialog dialog(nullptr);
        // Closing must give the same answer as the button, so a caller cannot tell the two apart.
        const int answer = ShowModalAndDo(dialog, [&dialog] { dialog.Close(); });
        EXPECT_EQ(answer, wxID_OK) << "close box";
    }
}

} // namespace
