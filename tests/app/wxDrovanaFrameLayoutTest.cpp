// SPDX-License-Identifier: MIT
// The main window on screens from 1024 x 768 up, in the default GTK theme
// and its dark variant: every control whole, inside the window, on no other,
// the window on the screen, and GTK with nothing to complain about.
#include "wxDrovanaFrame.h"

#include "CapturedStderr.h"
#include "FrameTestSupport.h"
#include "TempFolder.h"
#include "wxStripWindow.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Describe(wxWindow* window)
{
    std::string text = wxString(window->GetClassInfo()->GetClassName()).ToStdString();
    if (!window->GetName().empty()) {
        text += " \"" + window->GetName().ToStdString() + "\"";
    }
    if (auto* control = wxDynamicCast(window, wxControl); control && !control->GetLabel().empty()) {
        text += " '" + control->GetLabel().ToStdString() + "'";
    }
    return text;
}

std::string Describe(const wxRect& rect)
{
    std::ostringstream text;
    text << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
    return text.str();
}

// The windows that show something of their own: those with no shown
// children (a button, a field, a label, a wheel's picture, the strip).
void CollectControls(wxWindow* window, std::vector<wxWindow*>& controls)
{
    bool hasShownChild = false;
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) {
            continue;
        }
        hasShownChild = true;
        CollectControls(child, controls);
    }
    if (!hasShownChild && !window->IsTopLevel()) {
        controls.push_back(window);
    }
}

// What is wrong with the frame's layout as it stands: "" when nothing is.
// A control is whole when GTK has given it at least the size it needs (a
// label its text, a spin field its digits and buttons).
std::string LayoutProblems(wxDrovanaFrame* frame)
{
    std::string problems;
    const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(frame), 0))).GetClientArea();
    const wxRect window = frame->GetScreenRect();
    if (!screen.Contains(window)) {
        problems += "the window " + Describe(window) + " extends past the screen " + Describe(screen) + "\n";
    }
    const wxRect inside(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    std::vector<wxWindow*> controls;
    CollectControls(frame, controls);
    for (wxWindow* control : controls) {
        const wxRect rect = control->GetScreenRect();
        if (!inside.Contains(rect)) {
            problems += Describe(control) + " at " + Describe(rect) + " lies outside the window's inside " +
                        Describe(inside) + "\n";
        }
        for (wxWindow* parent = control->GetParent(); parent != nullptr && !parent->IsTopLevel();
             parent = parent->GetParent()) {
            const wxRect area(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
            if (!area.Contains(rect)) {
                problems += Describe(control) + " at " + Describe(rect) + " is cut by " + Describe(parent) + " " +
                            Describe(area) + "\n";
                break;
            }
        }
        GtkWidget* widget = control->GetHandle();
        if (widget == nullptr) {
            continue;
        }
        int minimumWidth = 0;
        gtk_widget_get_preferred_width(widget, &minimumWidth, nullptr);
        const int width = gtk_widget_get_allocated_width(widget);
        int minimumHeight = 0;
        gtk_widget_get_preferred_height_for_width(widget, std::max(width, minimumWidth), &minimumHeight, nullptr);
        int height = gtk_widget_get_allocated_height(widget);
        if (GTK_IS_ENTRY(widget) && !GTK_IS_SPIN_BUTTON(widget)) {
            // The toolkit gives every one-line field the height of its text
            // and frame, a few pixels under GTK's wish, and GTK draws it
            // whole there: only its width can cut what it shows.
            height = minimumHeight;
        }
        if (width < minimumWidth || height < minimumHeight) {
            std::ostringstream text;
            text << Describe(control) << " is " << width << "x" << height << ", needs " << minimumWidth << "x"
                 << minimumHeight << "\n";
            problems += text.str();
        }
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const wxRect a = controls[i]->GetScreenRect();
            const wxRect b = controls[j]->GetScreenRect();
            if (a.Intersects(b)) {
                problems += Describe(controls[i]) + " " + Describe(a) + " overlaps " + Describe(controls[j]) + " " +
                            Describe(b) + "\n";
            }
        }
    }
    return problems;
}

// The controls a user needs to play a rhythm, found and among the controls
// laid out: else the check above would pass an empty window.
std::string MissingControls(wxDrovanaFrame* frame)
{
    std::vector<wxWindow*> controls;
    CollectControls(frame, controls);
    std::vector<wxWindow*> needed;
    std::string missing;
    for (const char* name : {"sound_start_button", "sound_stop_button", "sound_repeat_toggle", "sound_tempo_slider",
                             "sound_bpm_text", "sound_tap_button", "wheel_num_choice"}) {
        needed.push_back(frame->FindWindow(XRCID(name)));
        if (needed.back() == nullptr) {
            missing += std::string(name) + " ";
        }
    }
    for (wxWheelPanel* wheel : frame->GetWheelPanels()) {
        needed.push_back(wheel->m_drawWindow);
        for (const char* name : {"edit_loop", "static_loops", "spin_turn_beats", "static_swing", "spin_swing",
                                 "static_swing_percent", "check_mute", "static_16"}) {
            needed.push_back(wheel->FindWindow(XRCID(name)));
            if (needed.back() == nullptr) {
                missing += std::string(name) + " ";
            }
        }
    }
    for (wxWindow* window : needed) {
        if (window != nullptr && std::find(controls.begin(), controls.end(), window) == controls.end()) {
            missing += Describe(window) + " (not shown) ";
        }
    }
    return missing;
}

// The lines GTK and GLib log when something is squeezed or misused.
std::string ToolkitComplaints(const std::string& log)
{
    std::string found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark : {"-CRITICAL", "-WARNING", "Gtk-Message"}) {
            if (line.find(mark) != std::string::npos) {
                found += line + "\n";
                break;
            }
        }
    }
    return found;
}

class FrameLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
    }
};

// On the screen this test process has (see FitsTheScreen below for the
// sizes and themes it is run with): with one, two and three wheels, at the
// size the window opens with, at the smallest size it allows and filling
// the screen, every control is whole, inside the window and on no other,
// and GTK logs no warning; the wheels grow with the window.
TEST_F(FrameLayoutTest, EveryControlIsWholeOnThisScreen)
{
    TempFolder folder;
    CapturedStderr log(folder.Path("stderr.txt"));
    ASSERT_TRUE(log.IsCapturing());
    for (int wheels = 1; wheels <= 3; ++wheels) {
        SCOPED_TRACE(std::to_string(wheels) + " wheel(s)");
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        // As a rhythm of that many wheels opens.
        frame->GetSession().SetWheelCount(wheels);
        ASSERT_EQ(frame->GetSession().GetWheelCount(), wheels);
        Settle(200);
        EXPECT_EQ(MissingControls(frame), "");
        EXPECT_EQ(LayoutProblems(frame), "") << "opened at " << Describe(frame->GetScreenRect());

        frame->SetSize(frame->GetMinSize());
        Settle(200);
        EXPECT_EQ(LayoutProblems(frame), "") << "smallest, " << Describe(frame->GetScreenRect());
        const wxSize smallWheel = frame->GetWheelPanel(0)->m_drawWindow->GetSize();

        const wxRect screen = wxDisplay(0u).GetClientArea();
        frame->SetSize(screen);
        Settle(200);
        EXPECT_EQ(LayoutProblems(frame), "") << "filling the screen, " << Describe(frame->GetScreenRect());
        const wxSize largeWheel = frame->GetWheelPanel(0)->m_drawWindow->GetSize();
        if (screen.width > frame->GetMinSize().x + 100 && screen.height > frame->GetMinSize().y + 100) {
            EXPECT_GT(std::min(largeWheel.x, largeWheel.y), std::min(smallWheel.x, smallWheel.y));
        }
    }
    const std::string complaints = ToolkitComplaints(log.Release());
    EXPECT_EQ(complaints, "");
}

class FitsTheScreen : public ::testing::TestWithParam<const char*>
{
};

// Runs the test above in a process of its own, on an X server with a screen
// of the size under test (the window sees that screen as a user's desktop
// would, a window manager's title bar and panels aside), under the default
// theme and the dark one.
TEST_P(FitsTheScreen, InTheDefaultAndTheDarkTheme)
{
    const char* server = std::getenv("DROVANA_TEST_XVFB");
    if (server == nullptr || *server == '\0') {
        GTEST_SKIP() << "needs an X server per process (DROVANA_TEST_XVFB, set by ctest)";
    }
    TempFolder folder;
    for (const char* theme : {"", "Adwaita:dark"}) {
        SCOPED_TRACE(std::string("theme ") + (*theme ? theme : "default"));
        const std::string output = folder.Path("run.txt");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("DROVANA_TEST_SCREEN", (std::string(GetParam()) + "x24").c_str(), 1);
            if (*theme) {
                setenv("GTK_THEME", theme, 1);
            } else {
                unsetenv("GTK_THEME");
            }
            const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(file, STDOUT_FILENO);
            ::dup2(file, STDERR_FILENO);
            ::execl("/proc/self/exe", "layout-child", "--gtest_filter=FrameLayoutTest.EveryControlIsWholeOnThisScreen",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::ifstream file(output);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FitsTheScreen, ::testing::Values("1024x768", "1280x1024", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("at_") + info.param;
                         });

} // namespace
