#pragma once

#include "DataFolder.h"

#include <wx/arrstr.h>
#include <wx/string.h>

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

// True when every file of both lists is present.
bool ResourceFilesPresent();
