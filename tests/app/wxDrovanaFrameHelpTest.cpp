// Help > Help and Help > About of the main frame, in real windows.
#include "wxDrovanaFrame.h"

#include "DrovanaAbout.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "ScopedWorkDir.h"
#include "X11Windows.h"
#include "wxHelpWindow.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/html/htmlwin.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

namespace {

class wxDrovanaFrameHelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
    }
};

std::vector<wxHelpWindow*> HelpWindowsOf(wxWindow* frame)
{
    std::vector<wxHelpWindow*> found;
    for (wxWindow* child : frame->GetChildren()) {
        if (auto* help = wxDynamicCast(child, wxHelpWindow)) {
            if (!help->IsBeingDeleted()) {
                found.push_back(help);
            }
        }
    }
    return found;
}

// Answers a message box and keeps its caption and text.
class SeenMessage : public wxExpectModalBase<wxMessageDialog, SeenMessage>
{
public:
    SeenMessage(wxString& caption, wxString& text) : m_caption(&caption), m_text(&text) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        *m_caption = box->GetCaption();
        *m_text = box->GetMessage();
        return wxID_OK;
    }

private:
    wxString* m_caption;
    wxString* m_text;
};

TEST_F(wxDrovanaFrameHelpTest, HelpShowsTheShippedGuideInOneWindowTitledByThePage)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;

    frame->ProcessCommand(XRCID("help_menu_help"));

    std::vector<wxHelpWindow*> windows = HelpWindowsOf(frame);
    ASSERT_EQ(windows.size(), 1u);
    wxHelpWindow* help = windows[0];
    ASSERT_TRUE(WaitFor([help] { return help->IsShownOnScreen(); }));
    EXPECT_EQ(help->GetTitle(), "Drovana Help");
    EXPECT_EQ(help->m_html->GetOpenedPageTitle(), "Drovana Help");
    const wxString text = help->m_html->ToText();
    for (const char* part : {"Building a rhythm", "Volumes", "Loops and tempo", "Files", "Keyboard", "Ctrl+Z",
                             "Ctrl+Y", "Diagnostics"}) {
        EXPECT_TRUE(text.Contains(part)) << part;
    }

    // Asked again, the open window comes forward; no second one.
    frame->ProcessCommand(XRCID("help_menu_help"));
    EXPECT_EQ(HelpWindowsOf(frame), windows);
    help->Close();
    Settle(50);
}

TEST_F(wxDrovanaFrameHelpTest, AGuideThatIsNotThereIsNamedInAMessage)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ScopedWorkDir elsewhere;
    ASSERT_TRUE(elsewhere.IsOk());
    wxString caption;
    wxString text;

    wxTEST_DIALOG(frame->ProcessCommand(XRCID("help_menu_help")), SeenMessage(caption, text));

    EXPECT_EQ(caption, "Drovana Help");
    EXPECT_EQ(text, "The help file could not be found:\n" + elsewhere.Path() + "/resource/help.html");
    EXPECT_TRUE(HelpWindowsOf(frame).empty());
}

TEST_F(wxDrovanaFrameHelpTest, AboutShowsNameVersionLicenceAndSoundCredits)
{
    const wxAboutDialogInfo info = DrovanaAboutInfo();
    EXPECT_EQ(info.GetName(), "Drovana");
    EXPECT_EQ(info.GetVersion(), DROVANA_PROJECT_VERSION);
    EXPECT_TRUE(info.GetLicence().Contains("FluidR3_GM")) << info.GetLicence();
    EXPECT_TRUE(info.GetLicence().Contains("MIT licence")) << info.GetLicence();
    // The program's own licence comes first: the text of LICENSE, whole.
    wxString licenceFile;
    ASSERT_TRUE(wxFFile(SourceDir() + "/LICENSE").ReadAll(&licenceFile));
    ASSERT_TRUE(licenceFile.StartsWith("MIT License\n")) << licenceFile.BeforeFirst('\n');
    licenceFile.Trim();
    licenceFile.Replace("(c)", L"\u00a9");
    EXPECT_TRUE(info.GetLicence().StartsWith(licenceFile + "\n\n")) << info.GetLicence();
    ASSERT_EQ(info.GetArtists().size(), 1u);
    EXPECT_TRUE(info.GetArtists()[0].Contains("FluidR3_GM sound font"));

    ShownFrame shown;
    ASSERT_FALSE(XWindowTitledExists("About Drovana"));

    shown.frame->ProcessCommand(XRCID("help_menu_about"));

    // The toolkit's native box: the X server sees it by its title.
    ASSERT_TRUE(WaitFor([] { return XWindowTitledExists("About Drovana"); }));
    EXPECT_TRUE(AskXWindowTitledToClose("About Drovana"));
    EXPECT_TRUE(WaitFor([] { return !XWindowTitledExists("About Drovana"); }));
}

} // namespace
