// SPDX-License-Identifier: MIT
#pragma once

#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

// Makes the layouts of an XRC text known to the global resource loader under
// the name given, until the object ends; tests keep their layouts beside the
// checks that depend on them.
class ScopedXrcText
{
public:
    ScopedXrcText(const wxString& name, const wxString& xrc)
        : m_name(name)
    {
        wxStringInputStream input(xrc);
        auto* document = new wxXmlDocument(input);
        if (!document->IsOk()) {
            delete document;
            return;
        }
        // The loader owns the document from here on, loaded or not.
        m_loaded = wxXmlResource::Get()->LoadDocument(document, name);
    }

    ~ScopedXrcText()
    {
        if (m_loaded) {
            wxXmlResource::Get()->Unload(m_name);
        }
    }

    ScopedXrcText(const ScopedXrcText&) = delete;
    ScopedXrcText& operator=(const ScopedXrcText&) = delete;

    bool IsOk() const { return m_loaded; }

private:
    wxString m_name;
    bool m_loaded = false;
};
