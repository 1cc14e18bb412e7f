// SPDX-License-Identifier: MIT
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// What is on the screen in a rectangle (screen coordinates), read from the
// X server itself; an invalid image when there is no X display. Under Xvfb
// without a compositor the screen holds exactly what the windows painted.
// (A wxScreenDC blit under GTK 3 can answer an earlier picture of the
// screen, so it is not used.)
wxImage GrabScreen(const wxRect& rect);
