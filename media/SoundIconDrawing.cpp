// SPDX-License-Identifier: MIT
#include "SoundIconDrawing.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

namespace {

// The shipped icons are dark drawings on white; white is their mask colour,
// so nothing here may be pure white.
const wxColour kPlateColour(52, 64, 84);
const wxColour kEdgeColour(24, 30, 40);
const wxColour kLetterColour(240, 236, 220);
const wxColour kGround(255, 255, 255);
constexpr int kMargin = 3;
constexpr int kCorner = 7;

} // namespace

wxString SoundIconDrawing::Initials(const wxString& soundName)
{
    // Words are runs of letters and digits; anything else separates them.
    // Outside ASCII the C library's classes depend on the locale, so every
    // such character counts as a letter ("Tambourín").
    wxArrayString words;
    wxString word;
    for (wxUniChar c : soundName + " ") {
        if (!c.IsAscii() || wxIsalnum(c)) {
            word += c;
        } else if (!word.empty()) {
            words.Add(word);
            word.clear();
        }
    }
    wxString initials;
    if (words.size() >= 2) {
        initials << words[0][0] << words[1][0];
    } else if (words.size() == 1) {
        initials = words[0].Left(2);
    } else {
        initials = "?";
    }
    return initials.Upper();
}

void SoundIconDrawing::Draw(wxDC& dc, const wxRect& rect, const wxString& initials)
{
    const wxRect plate = wxRect(rect).Deflate(kMargin);
    dc.SetPen(wxPen(kEdgeColour, 2));
    dc.SetBrush(wxBrush(kPlateColour));
    dc.DrawRoundedRectangle(plate, kCorner);

    // The largest bold face whose text fits the plate with a margin.
    const int room = plate.GetWidth() - 2 * kMargin;
    wxFont font(wxFontInfo(plate.GetHeight() / 2).Bold().Family(wxFONTFAMILY_SWISS));
    wxSize extent;
    for (;;) {
        dc.SetFont(font);
        extent = dc.GetTextExtent(initials);
        if (extent.GetWidth() <= room || font.GetPointSize() <= 6) {
            break;
        }
        font.SetPointSize(font.GetPointSize() - 1);
    }
    dc.SetTextForeground(kLetterColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(initials, plate.GetLeft() + (plate.GetWidth() - extent.GetWidth()) / 2,
                plate.GetTop() + (plate.GetHeight() - extent.GetHeight()) / 2);
}

wxBitmap SoundIconDrawing::MakeBitmap(const wxString& initials)
{
    wxBitmap bitmap(kSize, kSize, 24);
    wxMemoryDC dc(bitmap);
    // Smoothed edges would leave near-white pixels that the white mask
    // does not hide.
    if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    dc.SetBackground(wxBrush(kGround));
    dc.Clear();
    Draw(dc, wxRect(0, 0, kSize, kSize), initials);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
