// SPDX-License-Identifier: MIT
#pragma once

#include "WheelPattern.h"

#include <wx/string.h>

class wxSoundPalette;
class wxWheelPanel;

// What a wheel asks of the row of wheels it sits in (beside the palette)
// when the user edits it from the wheel itself: with the keyboard, by
// dragging a slot, or from its menu. Kept abstract so the wheels need
// nothing of the row; a wheel panel is given its host (SetEditHost).
class WheelEditHost
{
public:
    virtual ~WheelEditHost() = default;

    // The palette: the sounds the keys place (0 to 9, Enter) and [ and ]
    // walk through. Null while there is none.
    virtual wxSoundPalette* GetPalette() = 0;
    // The name of a sample as the palette shows it, "Rest" for none.
    virtual wxString GetSampleName(int sample) = 0;

    // The wheel the Edit menu's wheel commands act on from now on.
    virtual void ChooseWheel(wxWheelPanel* panel) = 0;
    // Moves the keyboard to the wheel `delta` places on; false past either end.
    virtual bool FocusWheel(wxWheelPanel* panel, int delta) = 0;

    // Starts dragging the sound of wheel position `slot` of `panel`.
    virtual void BeginSlotDrag(wxWheelPanel* panel, int slot) = 0;
};
