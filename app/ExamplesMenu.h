// SPDX-License-Identifier: MIT
#pragma once

#include "ExampleRhythms.h"

#include <functional>
#include <vector>

class wxFrame;

// File > Examples: one item per example rhythm, built once when the main
// frame is made.
class ExamplesMenu
{
public:
    // Adds the "Examples" submenu to the menu that holds "file_menu_exit" in
    // frame's menu bar, above the separator before Exit; choosing an item
    // calls open with the example's path. With no examples the submenu is
    // there but greyed. False, adding nothing, when the frame has no such
    // menu.
    static bool Attach(wxFrame& frame, const std::vector<ExampleRhythm>& examples,
                       const std::function<void(const wxString&)>& open);
};
