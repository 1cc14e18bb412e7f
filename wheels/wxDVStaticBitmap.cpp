// SPDX-License-Identifier: MIT
#include "wxDVStaticBitmap.h"

#include "PaletteHost.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxDVStaticBitmap, wxStaticBitmap);

wxBEGIN_EVENT_TABLE(wxDVStaticBitmap, wxStaticBitmap)
    EVT_LEFT_DOWN(wxDVStaticBitmap::OnLeftDown)
wxEND_EVENT_TABLE()

wxDVStaticBitmap::wxDVStaticBitmap()
    : m_paletteIndex(-1)
{
}

wxDVStaticBitmap::wxDVStaticBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : wxStaticBitmap(parent, id, bitmap, pos, size, style, name)
    , m_paletteIndex(id - kPaletteIdBase)
{
}

void wxDVStaticBitmap::OnLeftDown(wxMouseEvent& event)
{
    int index = event.GetId() - kPaletteIdBase;
    if (index < 0) {
        index = m_paletteIndex;
    }
    // Only the palette's host knows sounds and drags; a bitmap placed
    // anywhere else ignores the press.
    if (auto* host = dynamic_cast<PaletteHost*>(GetParent())) {
        host->PlayPaletteSound(index);
        host->BeginPaletteDrag(index, event.GetPosition());
    }
    // Not passed on: the host's drag owns the mouse from here.
}
