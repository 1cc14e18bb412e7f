// SPDX-License-Identifier: MIT
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

// Icons for sounds that bring no picture of their own (sets the user adds):
// the sound's initials on a plate, in the size and on the white (transparent)
// ground of the shipped icons.
class SoundIconDrawing
{
public:
    static constexpr int kSize = 48;

    // Up to two letters or digits naming the sound: the first of its first
    // two words ("Snare Rim" gives "SR", "kick_02" gives "K0"), or the first
    // two of a single word ("Clap" gives "CL"); "?" when it has none.
    static wxString Initials(const wxString& soundName);

    // Draws the plate and initials into rect of any DC.
    static void Draw(wxDC& dc, const wxRect& rect, const wxString& initials);

    // A kSize square bitmap of Draw on white.
    static wxBitmap MakeBitmap(const wxString& initials);
};
