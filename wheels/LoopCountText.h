// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

// What a wheel's loop count box may hold: a whole decimal number of turns
// from 0 up (0 keeps the wheel silent while the others play).
class LoopCountText
{
public:
    // "" when the text is a loop count, which goes to count; else why it is
    // not, as a sentence for the user, and count is left alone.
    static wxString Check(const wxString& text, int& count);
};
