// SPDX-License-Identifier: MIT
#include "LoopCountText.h"

#include <climits>

wxString LoopCountText::Check(const wxString& text, int& count)
{
    const wxString rule = "Loops must be a whole number from 0 up (0 keeps the wheel silent).";
    if (text.Strip(wxString::both).empty()) {
        return "The loop count is empty. " + rule;
    }
    long parsed = 0;
    // Base 10 is fixed, so "010" is ten and not octal. A number too large for a long fails here
    // too.
    if (!text.ToLong(&parsed, 10)) {
        return "\"" + text + "\" is not a whole number. " + rule;
    }
    if (parsed < 0) {
        return "\"" + text + "\" is below 0. " + rule;
    }
    if (parsed > INT_MAX) {
        return "\"" + text + "\" is more loops than can be counted. " + rule;
    }
    // The only write to count, reached once the value is known to lie in 0..INT_MAX.
    count = static_cast<int>(parsed);
    return wxString();
}
