// SPDX-License-Identifier: MIT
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

#include <gtk/gtk.h>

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

// The guide is read beside the main window and put away like any small
// window: its Close button, Esc and Ctrl+W, each with the real mouse or
// keyboard.
TEST_F(wxDrovanaFrameHelpTest, TheGuideClosesWithItsButtonEscAndCtrlW)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const struct
    {
        const char* way;
        int key;
        int modifiers;
    } ways[] = {{"Close button", 0, 0}, {"Esc", WXK_ESCAPE, wxMOD_NONE}, {"Ctrl+W", 'W', wxMOD_CONTROL}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        frame->ProcessCommand(XRCID("help_menu_help"));
        std::vector<wxHelpWindow*> windows = HelpWindowsOf(frame);
        ASSERT_EQ(windows.size(), 1u);
        wxHelpWindow* help = windows[0];
        ASSERT_TRUE(WaitFor([help] { return help->IsShownOnScreen(); }));
        wxWindow* close = help->FindWindow(wxID_CLOSE);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->IsShownOnScreen());
        // The button lies inside the window, whole.
        EXPECT_TRUE(help->GetScreenRect().Contains(close->GetScreenRect()));
        wxUIActionSimulator sim;
        if (way.key == 0) {
            Click(close);
        } else {
            // The page has the keyboard, as after a click into it.
            Click(help->m_html);
            sim.Char(way.key, way.modifiers);
        }
        EXPECT_TRUE(WaitFor([frame] { return HelpWindowsOf(frame).empty(); }));
        Settle(50);
    }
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

// The about box the toolkit shows, once it is on the screen.
GtkAboutDialog* ShownAboutBox()
{
    GtkAboutDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        if (GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
            found = GTK_ABOUT_DIALOG(item->data);
        }
    }
    g_list_free(windows);
    return found;
}

// The box shows the program's own picture (not the toolkit's stand-in for a
// missing one), and credits the sounds where they are read, with no artwork
// heading that names no artist.
TEST_F(wxDrovanaFrameHelpTest, AboutShowsNameVersionPictureLicenceAndSoundCredits)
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
    EXPECT_TRUE(info.GetIcon().IsOk());

    ShownFrame shown;
    ASSERT_FALSE(XWindowTitledExists("About Drovana"));

    shown.frame->ProcessCommand(XRCID("help_menu_about"));

    // The toolkit's native box: the X server sees it by its title.
    ASSERT_TRUE(WaitFor([] { return XWindowTitledExists("About Drovana"); }));
    GtkAboutDialog* box = ShownAboutBox();
    ASSERT_NE(box, nullptr);
    GdkPixbuf* logo = gtk_about_dialog_get_logo(box);
    ASSERT_NE(logo, nullptr) << "logo icon name: "
                             << (gtk_about_dialog_get_logo_icon_name(box) ? gtk_about_dialog_get_logo_icon_name(box)
                                                                          : "none");
    // The program's picture, pixel for pixel, and not an empty one.
    wxBitmap iconBitmap;
    iconBitmap.CopyFromIcon(info.GetIcon());
    const wxImage icon = iconBitmap.ConvertToImage();
    ASSERT_EQ(gdk_pixbuf_get_width(logo), icon.GetWidth());
    ASSERT_EQ(gdk_pixbuf_get_height(logo), icon.GetHeight());
    const int channels = gdk_pixbuf_get_n_channels(logo);
    const int stride = gdk_pixbuf_get_rowstride(logo);
    const guchar* pixels = gdk_pixbuf_read_pixels(logo);
    int differing = 0;
    int coloured = 0;
    for (int y = 0; y < icon.GetHeight(); ++y) {
        for (int x = 0; x < icon.GetWidth(); ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            const bool clear = channels == 4 && p[3] == 0;
            if (clear != icon.IsTransparent(x, y)) {
                ++differing;
            } else if (!clear) {
                differing += p[0] != icon.GetRed(x, y) || p[1] != icon.GetGreen(x, y) || p[2] != icon.GetBlue(x, y);
                coloured += !(p[0] == 255 && p[1] == 255 && p[2] == 255);
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(coloured, icon.GetWidth() * icon.GetHeight() / 4);
    const wxString comments = wxString::FromUTF8(gtk_about_dialog_get_comments(box));
    EXPECT_TRUE(comments.Contains("FluidR3_GM sound font by Frank Wen and Toby Smithe")) << comments;
    const gchar* const* artists = gtk_about_dialog_get_artists(box);
    for (int i = 0; artists != nullptr && artists[i] != nullptr; ++i) {
        ADD_FAILURE() << "credited as artwork: \"" << artists[i] << "\"";
    }

    EXPECT_TRUE(AskXWindowTitledToClose("About Drovana"));
    EXPECT_TRUE(WaitFor([] { return !XWindowTitledExists("About Drovana"); }));
}

} // namespace
