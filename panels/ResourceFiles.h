#pragma once

#include "DataFolder.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The files Drovana needs in its data folder (see DataFolder.h). Every call
// builds its lists afresh and looks at the disk again; nothing is cached.

// The layouts and the base bitmap inside "resource", in a fixed order.
wxArrayString ListResourceFiles();

// The catalogue and the icon inside "Sounds", then every path in the sound
// system's sample table and then every path in the icon store, in table order.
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

// Why a sound catalogue cannot serve (it does not parse, or holds no sound
// set), or empty. Logs nothing.
wxString CheckCatalogueFile(const wxString& path);

// Appends, in list order, every present layout and the present catalogue
// whose contents the program cannot use. Missing files are left to
// AppendMissingFiles; samples and pictures are not read.
void AppendDamagedFiles(std::vector<DamagedFile>& damaged);

// True when every file of both lists is present and no layout or catalogue
// is damaged.
bool ResourceFilesPresent();
