#include "wxControlPanel.h"

#include <wx/xrc/xmlres.h>

wxIMPLEMENT_CLASS(wxControlPanel, wxPanel);

wxControlPanel::wxControlPanel(wxWindow* parent)
{
    wxXmlResource::Get()->LoadPanel(this, parent, "control_panel");
}
