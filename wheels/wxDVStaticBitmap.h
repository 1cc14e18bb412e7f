// SPDX-License-Identifier: MIT
#pragma once

#include <wx/event.h>
#include <wx/statbmp.h>

// The picture of one palette entry. Its window id is kPaletteIdBase + its
// palette position (PaletteHost.h). Pressing the mouse on it asks the parent
// (a PaletteHost) to play the sound and to start dragging it.
class wxDVStaticBitmap : public wxStaticBitmap
{
public:
    wxDVStaticBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxString& name = wxStaticBitmapNameStr);

    // The palette position: window id - kPaletteIdBase; 0 is the rest.
    int m_paletteIndex;

private:
    // Only for the run-time class information.
    wxDVStaticBitmap();

    void OnLeftDown(wxMouseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(wxDVStaticBitmap);
    wxDECLARE_EVENT_TABLE();
};
