// SPDX-License-Identifier: MIT
// Help > Help and Help > About of the main frame, in real windows.
#include "wxDrovanaFrame.h"
#include "ScreenChild.h"

#include "DrovanaAbout.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "ScreenGrab.h"
#include "ScopedWorkDir.h"
#include "X11Windows.h"
#include "wxHelpWindow.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/html/htmlwin.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <gtk/gtk.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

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
    ASSERT_TRUE(icon.HasAlpha());
    ASSERT_EQ(gdk_pixbuf_get_n_channels(logo), 4);
    const int stride = gdk_pixbuf_get_rowstride(logo);
    const guchar* pixels = gdk_pixbuf_read_pixels(logo);
    int differing = 0;
    int coloured = 0;
    for (int y = 0; y < icon.GetHeight(); ++y) {
        for (int x = 0; x < icon.GetWidth(); ++x) {
            const guchar* p = pixels + y * stride + x * 4;
            if (p[3] != icon.GetAlpha(x, y)) {
                ++differing;
            } else if (p[3] != 0) {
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

// The desktop icon the generator drew at side x side pixels, as installed.
wxImage GeneratedProgramIcon(int side)
{
    wxImage image;
    image.LoadFile(wxString::Format("%s/packaging/icons/hicolor/%dx%d/apps/org.drovana.Drovana.png", SourceDir(),
                                    side, side),
                   wxBITMAP_TYPE_PNG);
    return image;
}

// How far two pictures of one size lie apart: the largest difference of any
// channel, alpha counting, colours only where a pixel shows.
int LargestDifference(const wxImage& a, const wxImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const int alphaA = a.HasAlpha() ? a.GetAlpha(x, y) : 255;
            const int alphaB = b.HasAlpha() ? b.GetAlpha(x, y) : 255;
            largest = std::max(largest, std::abs(alphaA - alphaB));
            if (alphaA > 0 && alphaB > 0) {
                // Colours of faint pixels are kept to fewer steps.
                const int allowed = 255 / std::min(alphaA, alphaB);
                const int colour = std::max({std::abs(a.GetRed(x, y) - b.GetRed(x, y)),
                                             std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                                             std::abs(a.GetBlue(x, y) - b.GetBlue(x, y))});
                largest = std::max(largest, std::max(0, colour - allowed));
            }
        }
    }
    return largest;
}

// The About box's picture is the program's own, drawn at the size the box
// shows it on a plain and on a doubled screen: the very pixels the icon
// generator gives the desktop at that size, not a small picture enlarged.
TEST_F(wxDrovanaFrameHelpTest, AboutPictureIsTheProgramIconDrawnAtItsSize)
{
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const wxAboutDialogInfo info = DrovanaAboutInfo(scale);
        ASSERT_TRUE(info.GetIcon().IsOk());
        wxBitmap bitmap;
        bitmap.CopyFromIcon(info.GetIcon());
        const int pixels = static_cast<int>(kAboutIconSide * scale);
        EXPECT_EQ(bitmap.GetScaleFactor(), scale);
        const wxImage icon = bitmap.ConvertToImage();
        ASSERT_EQ(icon.GetSize(), wxSize(pixels, pixels));
        const wxImage generated = GeneratedProgramIcon(pixels);
        ASSERT_TRUE(generated.IsOk());
        EXPECT_LE(LargestDifference(icon, generated), 2);
    }
}

// On a screen of two pixels per window pixel (see DoubledScreen below) the
// box shows its picture kAboutIconSide window pixels wide, each of the
// screen's pixels one of the drawn picture's: read back from the screen.
TEST_F(wxDrovanaFrameHelpTest, OnADoubledScreenTheAboutPictureUsesEveryPixel)
{
    ShownFrame shown;
    const double scale = shown.frame->GetContentScaleFactor();
    if (scale < 2.0) {
        GTEST_SKIP() << "needs a doubled screen (GDK_SCALE=2); DoubledScreen runs it so";
    }
    // The theme casts a soft shadow under the picture; without it the
    // screen shows the picture's own pixels over the box's ground.
    GtkCssProvider* noShadow = gtk_css_provider_new();
    ASSERT_TRUE(gtk_css_provider_load_from_data(noShadow, "image { -gtk-icon-shadow: none; }", -1, nullptr));
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(noShadow),
                                              GTK_STYLE_PROVIDER_PRIORITY_USER);
    g_object_unref(noShadow);
    shown.frame->ProcessCommand(XRCID("help_menu_about"));
    ASSERT_TRUE(WaitFor([] { return XWindowTitledExists("About Drovana"); }));
    GtkAboutDialog* box = ShownAboutBox();
    ASSERT_NE(box, nullptr);
    // The box's picture is its first image.
    GtkWidget* logo = nullptr;
    std::function<void(GtkWidget*)> find = [&](GtkWidget* widget) {
        if (logo == nullptr && GTK_IS_IMAGE(widget)) {
            logo = widget;
        } else if (logo == nullptr && GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* item = children; item != nullptr; item = item->next) {
                find(GTK_WIDGET(item->data));
            }
            g_list_free(children);
        }
    };
    find(GTK_WIDGET(box));
    ASSERT_NE(logo, nullptr);
    WaitFor([&] { return gtk_widget_get_mapped(logo); });
    Settle(300);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(gtk_widget_translate_coordinates(logo, GTK_WIDGET(box), 0, 0, &x, &y));
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(box)), &originX, &originY);
    GtkAllocation area;
    gtk_widget_get_allocation(logo, &area);
    const wxRect physical((originX + x) * 2, (originY + y) * 2, area.width * 2, area.height * 2);
    const wxImage seen = GrabScreen(physical);
    ASSERT_TRUE(seen.IsOk());

    // The drawn picture over the box's ground, where it fits best.
    const int side = 2 * kAboutIconSide;
    const wxImage drawn = GeneratedProgramIcon(side);
    ASSERT_TRUE(drawn.IsOk());
    const int groundR = seen.GetRed(0, 0), groundG = seen.GetGreen(0, 0), groundB = seen.GetBlue(0, 0);
    wxImage expected(side, side);
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            const int a = drawn.GetAlpha(px, py);
            auto over = [a](int colour, int ground) { return (colour * a + ground * (255 - a) + 127) / 255; };
            expected.SetRGB(px, py, over(drawn.GetRed(px, py), groundR), over(drawn.GetGreen(px, py), groundG),
                            over(drawn.GetBlue(px, py), groundB));
        }
    }
    int best = -1;
    for (int dy = 0; dy + side <= seen.GetHeight(); ++dy) {
        for (int dx = 0; dx + side <= seen.GetWidth(); ++dx) {
            const int difference = LargestDifference(seen.GetSubImage(wxRect(dx, dy, side, side)), expected);
            best = best < 0 ? difference : std::min(best, difference);
        }
    }
    ASSERT_GE(best, 0) << "the picture's place is " << seen.GetWidth() << " x " << seen.GetHeight()
                       << " screen pixels, too small for " << side;
    EXPECT_LE(best, 8);

    EXPECT_TRUE(AskXWindowTitledToClose("About Drovana"));
    EXPECT_TRUE(WaitFor([] { return !XWindowTitledExists("About Drovana"); }));
}

// Runs the test above in a process of its own on a doubled screen.
TEST(DoubledScreen, TheAboutPictureIsDrawnAtTheScreensResolution)
{
    const char* server = std::getenv("DROVANA_TEST_XVFB");
    if (server == nullptr || *server == '\0') {
        GTEST_SKIP() << "needs an X server per process (DROVANA_TEST_XVFB, set by ctest)";
    }
    EXPECT_EQ(RunInChildScreen("wxDrovanaFrameHelpTest.OnADoubledScreenTheAboutPictureUsesEveryPixel", "2560x2048x24", {{"GDK_SCALE", "2"}}, 1), "");
}

} // namespace
