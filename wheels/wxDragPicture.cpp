// SPDX-License-Identifier: MIT
#include "wxDragPicture.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/region.h>

// Shaped: the parts the bitmap's mask leaves out are no part of the window,
// so what lies under them stays in sight.
wxDragPicture::wxDragPicture(wxWindow* parent, const wxBitmap& bitmap, const wxPoint& hotspot)
    : wxPopupWindow(parent, wxBORDER_NONE | wxFRAME_SHAPED)
    , m_bitmap(bitmap)
    , m_hotspot(hotspot)
{
    // Every pixel of the window is painted from the bitmap.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(bitmap.GetWidth(), bitmap.GetHeight());
    if (bitmap.GetMask() != nullptr) {
        SetShape(wxRegion(bitmap));
    }
    Bind(wxEVT_PAINT, &wxDragPicture::OnPaint, this);
}

void wxDragPicture::MoveTo(const wxPoint& screen)
{
    Move(screen - m_hotspot);
    if (!IsShown()) {
        Show();
    }
}

void wxDragPicture::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.DrawBitmap(m_bitmap, 0, 0, true);
}
