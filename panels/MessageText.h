// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

class wxWindow;

// The text of a message box, made to fit on the screen. The toolkit's box
// wraps a line only where it may break it (at a blank or after a "/"), and
// grows with its text: a name of a megabyte made a box 32,767 pixels wide,
// and a long list one taller than the screen. So every box the program
// shows goes through Fit:
//   - a run of more than kMaxRun characters that offers no break gets a
//     break opportunity (an invisible zero-width space) every kMaxRun
//     characters, so the box wraps it like any other text;
//   - a line longer than kMaxLineCharacters keeps its beginning and its end
//     (where a path has its folder and its file) around a "…";
//   - when the lines would fill more than kMaxScreenLines lines of the box,
//     counting kMaxRun characters to a line as the box wraps them, the first
//     ones and the last ones stay, around a line that says how many lines
//     were left out.
// A text that fits is left exactly as it is.
class MessageText
{
public:
    static constexpr size_t kMaxRun = 60;
    static constexpr size_t kMaxLineCharacters = 240;
    static constexpr size_t kMaxScreenLines = 30;

    static wxString Fit(const wxString& text);

    // wxMessageBox with the text fitted.
    static int Show(const wxString& text, const wxString& caption, long style, wxWindow* parent);
};
