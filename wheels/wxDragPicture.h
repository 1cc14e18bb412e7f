// SPDX-License-Identifier: MIT
#pragma once

#include <wx/bitmap.h>
#include <wx/popupwin.h>

// The picture a drag carries under the mouse, in a small window of its own
// above the frame. Nothing is drawn on the windows it passes over, so nothing
// there is put back when it moves on or goes: a picture painted onto the
// frame and restored from a copy taken at the start of the drag brought back
// whatever had changed since (the name of the palette entry just chosen), or
// black where the copy could not be read.
class wxDragPicture : public wxPopupWindow
{
public:
    // The parts of `bitmap` its mask leaves out are not part of the window;
    // `hotspot` is the point of the picture that stays under the mouse.
    wxDragPicture(wxWindow* parent, const wxBitmap& bitmap, const wxPoint& hotspot);

    // Puts the hotspot at `screen` and shows the picture there.
    void MoveTo(const wxPoint& screen);

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_bitmap;
    wxPoint m_hotspot;
};
