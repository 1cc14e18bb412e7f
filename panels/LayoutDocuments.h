// SPDX-License-Identifier: MIT
#pragma once

#include "ResourceFiles.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class wxXmlDocument;
class wxXmlResource;

// The layout files of the data folder as start-up reads them: every present
// one parsed once and checked by the rules of CheckLayoutFile, so that the
// layout loader and the file check share that one reading. Parsing a layout
// costs far more than everything else the check does, and the loader parses
// what it is given by name all over again. Reading logs nothing.
class LayoutDocuments
{
public:
    // Reads every layout of ListLayoutFiles that names a regular file.
    LayoutDocuments();
    ~LayoutDocuments();
    LayoutDocuments(const LayoutDocuments&) = delete;
    LayoutDocuments& operator=(const LayoutDocuments&) = delete;

    // Hands the document read from the layout named fileName ("wheel_panel.xrc")
    // over to loader, which owns it from then on, under the name the loader
    // would give that file itself; a damaged or missing layout, or one handed
    // over already, is not. The loader reports what it dislikes through the
    // log. True when a document went over and the loader took it.
    bool HandOver(const wxString& fileName, wxXmlResource& loader);

    // The present layouts that cannot serve and why, in the order of
    // ListLayoutFiles: what AppendDamagedFiles would find among them.
    const std::vector<DamagedFile>& Damaged() const { return m_damaged; }

private:
    struct Usable
    {
        wxString path;
        std::unique_ptr<wxXmlDocument> document;
    };
    std::vector<Usable> m_usable;
    std::vector<DamagedFile> m_damaged;
};
