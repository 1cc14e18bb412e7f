// SPDX-License-Identifier: MIT
#include "ProgramIconDrawing.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Paints a fixed picture in a 32-unit square and turns it into images of a requested size.
// MakeBitmap works out the pixel count and calls MakeImage, which scales a graphics context over a
// clear image and passes it to Draw. Each shape sets its brush and pen first, because the context
// keeps the last ones set.
const wxColour kInk(28, 28, 34);
const wxColour kBlue(46, 100, 206);
const wxColour kMachine(64, 66, 74);
const wxColour kOrange(250, 128, 24);
const wxColour kYellow(246, 214, 40);
const wxColour kGreen(60, 170, 70);
const wxColour kRed(204, 44, 44);
const wxColour kPurple(150, 70, 200);
const wxColour kCyan(40, 200, 220);

// Pens of whole widths, as the shapes were first drawn with.
void Use(wxGraphicsContext& gc, const wxColour& fill, const wxColour& line, int width)
{
    // An invalid colour, such as a default wxColour, means no fill or no outline.
    gc.SetBrush(fill.IsOk() ? wxBrush(fill) : *wxTRANSPARENT_BRUSH);
    gc.SetPen(line.IsOk() ? wxPen(line, width) : *wxTRANSPARENT_PEN);
}

void Circle(wxGraphicsContext& gc, double cx, double cy, double r, const wxColour& fill, const wxColour& line,
            int width)
{
    Use(gc, fill, line, width);
    gc.DrawEllipse(cx - r, cy - r, 2 * r, 2 * r);
}

} // namespace

void ProgramIconDrawing::Draw(wxGraphicsContext& gc)
{
    // A wheel of eight coloured beats inside a ring, the pointer below.
    Circle(gc, 16, 16, 15, kMachine, kInk, 2);
    Circle(gc, 16, 16, 11, wxColour(), kBlue, 2);
    const wxColour beats[] = {kOrange, kYellow, kGreen, kCyan, kRed, kYellow, kGreen, kPurple};
    for (int i = 0; i < 8; ++i) {
        // Y grows downwards, so beat 0 is at (16, 23), nearest the pointer, and beat 2 at (23,
        // 16), to the right.
        const double a = i * M_PI / 4;
        Circle(gc, 16 + 7 * std::sin(a), 16 + 7 * std::cos(a), 2.5, beats[i], kInk, 1);
    }
    // The first point is repeated at the end to close the outline.
    const std::vector<wxPoint2DDouble> pointer = {{16, 27}, {12, 31}, {20, 31}, {16, 27}};
    Use(gc, kCyan, kCyan, 1);
    gc.DrawLines(pointer.size(), pointer.data());
}

wxImage ProgramIconDrawing::MakeImage(int side)
{
    wxImage image(side, side);
    image.InitAlpha();
    // InitAlpha leaves a maskless image opaque, so alpha is cleared before drawing.
    std::fill(image.GetAlpha(), image.GetAlpha() + side * side, 0);
    {
        wxGraphicsContext* gc = wxGraphicsContext::Create(image);
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->Scale(side / double(kLayoutSize), side / double(kLayoutSize));
        Draw(*gc);
        delete gc; // writes the drawing back into image
    }
    return image;
}

wxBitmap ProgramIconDrawing::MakeBitmap(int side, double scale)
{
    // Rounds to whole pixels: side 25 at scale 1.5 gives 37.5, so 38. The minimum of 1 avoids an
    // empty image.
    const int pixels = std::max(1, static_cast<int>(std::lround(side * scale)));
    return wxBitmap(MakeImage(pixels), -1, scale);
}
