// SPDX-License-Identifier: MIT
#include "wxSoundPanel.h"

#include <wx/choice.h>
#include <wx/xrc/xmlres.h>

// Loads the panel from its XRC layout and refills its choice of sound sets on request.
wxIMPLEMENT_CLASS(wxSoundPanel, wxPanel);

wxSoundPanel::wxSoundPanel(wxWindow* parent)
{
    wxXmlResource::Get()->LoadPanel(this, parent, "sound_panel");
}

const wxString& wxSoundPanel::AddSetItem()
{
    static const wxString item = wxString::FromUTF8("Add Sound Set\u2026");
    return item;
}

bool wxSoundPanel::SetCategories(const wxArrayString& names)
{
    // The cast also gives null when the control found is not a wxChoice.
    auto* choice = wxDynamicCast(FindWindow(XRCID("sound_cat_choice")), wxChoice);
    if (choice == nullptr) {
        return true;
    }
    choice->Clear();
    for (const wxString& name : names) {
        choice->Append(name);
    }
    choice->Append(AddSetItem());
    // Entry 0 exists even when names is empty: it is then the AddSetItem() entry.
    choice->SetSelection(0);
    return true;
}
