// SPDX-License-Identifier: MIT
#include "wxDVStaticText.h"

#include "wxWheelPanel.h"

#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(wxDVStaticText, wxStaticText);

wxBEGIN_EVENT_TABLE(wxDVStaticText, wxStaticText)
    EVT_LEFT_UP(wxDVStaticText::OnLeftUp)
wxEND_EVENT_TABLE()

wxDVStaticText::wxDVStaticText()
    : m_number(-1)
{
}

void wxDVStaticText::ParseNumberFromName()
{
    const wxString name = GetName();
    const int underscore = name.Find('_');
    const wxString digits = name.Right(name.length() - underscore - 1);
    long value = 0;
    // A number too large for an int is no slot count either.
    if (digits.ToLong(&value, 10) && value >= INT_MIN && value <= INT_MAX) {
        m_number = static_cast<int>(value);
    }
}

void wxDVStaticText::OnLeftUp(wxMouseEvent& /*event*/)
{
    // These labels belong in a wheel panel; anywhere else the click means
    // nothing. The panel refuses counts outside 1..16 itself.
    auto* panel = dynamic_cast<wxWheelPanel*>(GetParent());
    if (panel && panel->GetSlotCount() != m_number) {
        panel->SetSlotCount(m_number);
    }
}
