// SPDX-License-Identifier: MIT
#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

// The panel holding the choice of sound set. Its look comes from the XRC
// panel "sound_panel"; its controls' events go up to the main frame.
class wxSoundPanel : public wxPanel
{
public:
    explicit wxSoundPanel(wxWindow* parent);

    // The choice's last item, after the sets: adds a set of the user's.
    static const wxString& AddSetItem();

    // Replaces the items of "sound_cat_choice" with names, then the item
    // AddSetItem(), and selects the first. A layout without that choice is
    // left alone. Always true.
    virtual bool SetCategories(const wxArrayString& names);

    wxDECLARE_CLASS(wxSoundPanel);
};
