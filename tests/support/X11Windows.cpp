// SPDX-License-Identifier: MIT
#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

// Finds windows on the X server by their _NET_WM_NAME title, walking the tree down from the
// default root window. One search stops at the first match, for an existence test or a close
// request; the other gathers the titles of all viewable windows. Each public function holds a
// DisplayConnection as a local, so the display closes on every return path, and a display that
// cannot be opened gives false or an empty list.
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

// An unset property, or one of another type than UTF8_STRING, gives an empty title.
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
    // The length counts 32-bit units, so 1024 reads at most 4096 bytes of title.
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
        // A match ends the loop and, through the returned id, the loops of the callers above; 0 is
        // no window's id.
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = FindWindowTitled(display, children[i], title);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

void CollectShownTitles(Display* display, Window from, std::vector<std::string>& titles)
{
    XWindowAttributes attributes;
    // IsViewable also needs every ancestor mapped, so a mapped window inside a hidden one is left
    // out.
    if (XGetWindowAttributes(display, from, &attributes) && attributes.map_state == IsViewable) {
        const std::string title = WindowTitle(display, from);
        if (!title.empty()) {
            titles.push_back(title);
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, from, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            CollectShownTitles(display, children[i], titles);
        }
        if (children) {
            XFree(children);
        }
    }
}

// What the close box of a window manager sends.
void AskToClose(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib take the data from the long array, l[0] and l[1] below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace

bool XWindowTitledExists(const std::string& title)
{
    DisplayConnection x;
    // The null test must come first: DefaultRootWindow reads through the display pointer.
    return x.Get() && FindWindowTitled(x.Get(), DefaultRootWindow(x.Get()), title) != 0;
}

bool AskXWindowTitledToClose(const std::string& title)
{
    DisplayConnection x;
    if (!x.Get()) {
        return false;
    }
    const Window window = FindWindowTitled(x.Get(), DefaultRootWindow(x.Get()), title);
    if (window == 0) {
        return false;
    }
    AskToClose(x.Get(), window);
    // True means the request was sent; the window may still be open, so a caller has to wait for
    // it to go.
    return true;
}

std::vector<std::string> XShownWindowTitles()
{
    DisplayConnection x;
    std::vector<std::string> titles;
    if (x.Get()) {
        CollectShownTitles(x.Get(), DefaultRootWindow(x.Get()), titles);
    }
    return titles;
}
