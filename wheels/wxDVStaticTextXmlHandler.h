// SPDX-License-Identifier: MIT
#pragma once

#include <wx/xrc/xmlres.h>

// Lets layout files declare wxDVStaticText labels. Register it after the
// toolkit's own handlers, before the layouts are loaded.
class wxDVStaticTextXmlHandler : public wxXmlResourceHandler
{
public:
    wxDVStaticTextXmlHandler();

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxDVStaticTextXmlHandler);
};
