// SPDX-License-Identifier: MIT
#pragma once

// Top-level windows as the X server sees them, for windows the toolkit does
// not list (a native dialog) or that belong to another process. Each call
// opens its own connection to the display; X's names stay out of the tests.

#include <string>
#include <vector>

// True when a window of the display has that title (_NET_WM_NAME).
bool XWindowTitledExists(const std::string& title);

// Sends the window with that title what a window manager's close box sends;
// false when there is none.
bool AskXWindowTitledToClose(const std::string& title);

// The titles of the windows on show (mapped and viewable), in no order.
std::vector<std::string> XShownWindowTitles();
