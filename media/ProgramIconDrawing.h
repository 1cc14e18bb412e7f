// SPDX-License-Identifier: MIT
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

class wxGraphicsContext;

// The program's own picture, drawn from its shapes at any size: the icon
// generator (tools/icons) writes it as Sounds/ICON.bmp and as the desktop's
// icons, and the About box draws it at the size and resolution it shows it,
// so no size of it is a stretched copy of another.
class ProgramIconDrawing
{
public:
    // The side of the square the shapes are laid out in.
    static constexpr int kLayoutSize = 32;

    // Draws the picture into the kLayoutSize square at the origin of gc,
    // with gc's own transform and anti-aliasing.
    static void Draw(wxGraphicsContext& gc);

    // The picture on transparency, side x side pixels, its edges smoothed:
    // what the desktop's icons hold.
    static wxImage MakeImage(int side);

    // The picture side x side window pixels on a screen of `scale` pixels per
    // window pixel: it holds side * scale pixels, each drawn, not stretched.
    static wxBitmap MakeBitmap(int side, double scale);
};
