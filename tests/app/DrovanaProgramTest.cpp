// The built program as a whole, in its own process: started where its files
// are missing it shows the diagnostics report and ends once that is closed.
#include "ScopedWorkDir.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

namespace {

class DisplayConnection
{
public:
    DisplayConnection() : m_display(XOpenDisplay(nullptr)) {}
    ~DisplayConnection()
    {
        if (m_display) {
            XCloseDisplay(m_display);
        }
    }
    Display* Get() const { return m_display; }

private:
    Display* m_display;
};

std::string WindowTitle(Display* display, Window window)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// Depth-first search of the window tree for a window with that title.
Window FindWindowTitled(Display* display, Window from, const std::string& title)
{
    if (WindowTitle(display, from) == title) {
        return from;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, from, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = FindWindowTitled(display, children[i], title);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

// What the close box of a window manager sends.
void AskToClose(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

class EndWatcher : public wxProcess
{
public:
    void OnTerminate(int, int status) override
    {
        m_ended = true;
        m_status = status;
    }
    bool m_ended = false;
    int m_status = 0;
};

TEST(DrovanaProgramTest, WithoutItsFilesTheProgramShowsTheReportAndEndsWhenItIsClosed)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    DisplayConnection x;
    ASSERT_NE(x.Get(), nullptr);
    const std::string title = "Drovana Diagnostics";
    ASSERT_EQ(FindWindowTitled(x.Get(), DefaultRootWindow(x.Get()), title), 0u) << "left over from before";

    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["SDL_AUDIODRIVER"] = "disk";
    env.env["SDL_DISKAUDIOFILE"] = dir.Child("audio.raw");
    // Not the settings of whoever runs the test.
    env.env["XDG_CONFIG_HOME"] = dir.Child("config");
    env.cwd = dir.Path();
    auto* watcher = new EndWatcher;
    const long pid = wxExecute(wxString::FromUTF8(DROVANA_PROGRAM), wxEXEC_ASYNC, watcher, &env);
    ASSERT_GT(pid, 0);

    Window report = 0;
    WaitFor([&] {
        report = FindWindowTitled(x.Get(), DefaultRootWindow(x.Get()), title);
        return report != 0 || watcher->m_ended;
    }, 15000);
    if (report == 0) {
        if (!watcher->m_ended) {
            wxKill(pid, wxSIGKILL);
        }
        FAIL() << "no diagnostics window appeared";
    }
    EXPECT_FALSE(watcher->m_ended) << "the program waits for the report to be closed";
    // The sound system was started before the check, on the disk driver.
    EXPECT_TRUE(wxFileExists(dir.Path() + "/audio.raw"));

    AskToClose(x.Get(), report);
    const bool ended = WaitFor([&] { return watcher->m_ended; }, 10000);
    if (!ended) {
        wxKill(pid, wxSIGKILL);
        WaitFor([&] { return watcher->m_ended; }, 3000);
    }
    EXPECT_TRUE(ended) << "closing the report ends the program";
    EXPECT_NE(watcher->m_status, 0) << "a failed start-up is not a success";
    if (watcher->m_ended) {
        delete watcher;
    }
}

} // namespace
