// SPDX-License-Identifier: MIT
#pragma once

#include <wx/event.h>
#include <wx/stattext.h>

// A label that carries a number taken from its window name ("static_12" is
// 12). Releasing the mouse on it sets the slot count of its wheel panel.
// Created by wxDVStaticTextXmlHandler (two-step creation).
class wxDVStaticText : public wxStaticText
{
public:
    wxDVStaticText();

    // Reads the text after the first '_' of the window name (the whole name
    // when there is none) as a decimal number into m_number; a name without
    // one leaves m_number as it was.
    void ParseNumberFromName();

    int GetNumber() const { return m_number; }

    // -1 until a number is found in the name.
    int m_number;

private:
    void OnLeftUp(wxMouseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(wxDVStaticText);
    wxDECLARE_EVENT_TABLE();
};
