// SPDX-License-Identifier: MIT
#include "wxDVStaticTextXmlHandler.h"

#include "wxDVStaticText.h"

// Builds wxDVStaticText labels from layout nodes: CanHandle picks the nodes by class name, and
// DoCreateResource creates the label from the node's properties.
wxIMPLEMENT_DYNAMIC_CLASS(wxDVStaticTextXmlHandler, wxXmlResourceHandler);

wxDVStaticTextXmlHandler::wxDVStaticTextXmlHandler()
{
    // The label styles the layouts use, then the common window styles.
    AddStyle(wxT("wxST_NO_AUTORESIZE"), wxST_NO_AUTORESIZE);
    AddStyle(wxT("wxALIGN_LEFT"), wxALIGN_LEFT);
    AddStyle(wxT("wxALIGN_RIGHT"), wxALIGN_RIGHT);
    AddStyle(wxT("wxALIGN_CENTRE"), wxALIGN_CENTRE);
    AddWindowStyles();
}

wxObject* wxDVStaticTextXmlHandler::DoCreateResource()
{
    // Uses the instance the loader was given, if any, otherwise makes a new one.
    XRC_MAKE_INSTANCE(text, wxDVStaticText)

    text->Create(m_parentAsWindow, GetID(), GetText(wxT("label")), GetPosition(), GetSize(),
                 GetStyle(wxT("style"), 0), GetName());
    // Must follow Create, which sets the window name read here.
    text->ParseNumberFromName();
    SetupWindow(text);
    return text;
}

bool wxDVStaticTextXmlHandler::CanHandle(wxXmlNode* node)
{
    return IsOfClass(node, wxT("wxDVStaticText"));
}
