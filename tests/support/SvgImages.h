// SPDX-License-Identifier: MIT
#pragma once

#include <wx/arrstr.h>
#include <wx/base64.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

// The pictures an SVG drawing shows: what every <image> element, anywhere in
// the tree, links to (its xlink:href, or the plain href of SVG 2).
inline void CollectSvgImageLinks(const wxXmlNode* node, wxArrayString& links)
{
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) {
            continue;
        }
        if (child->GetName() == "image") {
            links.Add(child->GetAttribute("xlink:href", child->GetAttribute("href")));
        }
        CollectSvgImageLinks(child, links);
    }
}

// False when path is no well-formed SVG drawing.
inline bool ReadSvgImageLinks(const wxString& path, wxArrayString& links)
{
    wxLogNull quiet;
    wxXmlDocument document;
    if (!document.Load(path) || document.GetRoot() == nullptr || document.GetRoot()->GetName() != "svg") {
        return false;
    }
    CollectSvgImageLinks(document.GetRoot(), links);
    return true;
}

// The picture a "data:image/png;base64,..." link carries; false for a link
// to anything else, or bytes that are no PNG picture.
inline bool DecodePngDataLink(const wxString& link, wxImage& image)
{
    wxString payload;
    if (!link.StartsWith("data:image/png;base64,", &payload)) {
        return false;
    }
    const wxMemoryBuffer bytes = wxBase64Decode(payload, wxBase64DecodeMode_SkipWS);
    if (bytes.GetDataLen() == 0) {
        return false;
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.GetData(), bytes.GetDataLen());
    return image.LoadFile(stream, wxBITMAP_TYPE_PNG) && image.IsOk();
}
