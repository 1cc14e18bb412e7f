// SPDX-License-Identifier: MIT
#include "LayoutDocuments.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

LayoutDocuments::LayoutDocuments()
{
    for (const LayoutFile& layout : ListLayoutFiles()) {
        if (!IsRegularFile(layout.path)) {
            continue;
        }
        auto document = std::make_unique<wxXmlDocument>();
        const wxString reason = ReadLayoutFile(layout.path, layout.object, *document);
        if (reason.empty()) {
            m_usable.push_back({layout.path, std::move(document)});
        } else {
            m_damaged.push_back({layout.path, reason});
        }
    }
}

LayoutDocuments::~LayoutDocuments() = default;

bool LayoutDocuments::HandOver(const wxString& fileName, wxXmlResource& loader)
{
    for (Usable& layout : m_usable) {
        if (!layout.document || wxFileName(layout.path).GetFullName() != fileName) {
            continue;
        }
        // Load(path) files a layout under its file: URL; the loader finds
        // files that a layout names relative to it through that name, and
        // Unload(path) looks for it.
        wxFileName file(layout.path);
        file.MakeAbsolute();
        return loader.LoadDocument(layout.document.release(), wxFileSystem::FileNameToURL(file));
    }
    return false;
}
