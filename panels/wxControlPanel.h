// SPDX-License-Identifier: MIT
#pragma once

#include <wx/panel.h>

// The panel holding the playback controls. Its look comes from the XRC panel
// "control_panel"; the main frame handles its controls' events.
class wxControlPanel : public wxPanel
{
public:
    explicit wxControlPanel(wxWindow* parent);

    wxDECLARE_CLASS(wxControlPanel);
};
