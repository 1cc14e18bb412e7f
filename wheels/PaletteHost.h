// SPDX-License-Identifier: MIT
#pragma once

#include <wx/gdicmn.h>

// Palette bitmaps get the window id kPaletteIdBase + their palette position,
// so a bitmap can tell its position from its own id.
constexpr int kPaletteIdBase = 300;

// What a palette bitmap asks of the window that holds the palette (the main
// frame). Kept abstract so the wheel controls need nothing of the frame.
class PaletteHost
{
public:
    virtual ~PaletteHost() = default;

    // Plays the sound of a palette position and remembers its sample.
    virtual void PlayPaletteSound(const int& paletteIndex) = 0;

    // Starts dragging the icon of a palette position; offset is where the
    // button went down, relative to the palette bitmap.
    virtual void BeginPaletteDrag(const int& paletteIndex, const wxPoint& offset) = 0;
};
