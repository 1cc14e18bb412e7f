// SPDX-License-Identifier: MIT
#pragma once

#include "DataFolder.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class wxXmlDocument;

// The files Drovana needs in its data folder (see DataFolder.h). Every call
// builds its lists afresh and looks at the disk again; nothing is cached.

// The layouts and the base bitmap inside "resource", in a fixed order.
wxArrayString ListResourceFiles();

// The catalogue and the icon inside "Sounds", then every path in the sound
// system's sample table and then every path in the icon store, in table order
// (the store's drawn icons are no files and are left out).
wxArrayString ListSoundFiles();

// True when a regular file lies at path; a folder of that name does not count.
bool IsRegularFile(const wxString& path);

// Appends to missing every path of paths that names no regular file.
void AppendMissingFiles(const wxArrayString& paths, wxArrayString& missing);

// A file that is there but that the program cannot use, and why.
struct DamagedFile
{
    wxString path;
    wxString reason;
};

// Why a layout document cannot serve, or empty when it is a layout file
// ("resource" root) that holds a top-level object named objectName (any
// layout will do when objectName is empty). Logs nothing.
wxString CheckLayoutText(const wxString& xmlText, const wxString& objectName);
wxString CheckLayoutFile(const wxString& path, const wxString& objectName);
// CheckLayoutFile that leaves what it read in document, for a caller that
// goes on to use the layout instead of reading it again.
wxString ReadLayoutFile(const wxString& path, const wxString& objectName, wxXmlDocument& document);

// A layout file and the top-level object the program takes from it (empty
// when any layout will do).
struct LayoutFile
{
    wxString path;
    wxString object;
};

// The layouts among ListResourceFiles, in its order, inside the data folder.
std::vector<LayoutFile> ListLayoutFiles();

// Why a sound catalogue cannot serve (it does not parse, or holds no sound
// set), or empty. Logs nothing.
wxString CheckCatalogueFile(const wxString& path);

// Appends, in list order, every present layout and the present catalogue
// whose contents the program cannot use. Missing files are left to
// AppendMissingFiles; samples and pictures are not read.
void AppendDamagedFiles(std::vector<DamagedFile>& damaged);
// The same list when the layouts were checked already: damagedLayouts, in
// list order, stands for them and only the catalogue is read.
void AppendDamagedFiles(const std::vector<DamagedFile>& damagedLayouts, std::vector<DamagedFile>& damaged);

// True when every file of both lists is present and no layout or catalogue
// is damaged.
bool ResourceFilesPresent();
// The same answer with the layouts checked already (see AppendDamagedFiles).
bool ResourceFilesPresent(const std::vector<DamagedFile>& damagedLayouts);
