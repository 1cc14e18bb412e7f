// SPDX-License-Identifier: MIT
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Where the program finds its data: the folder that holds "resource" and
// "Sounds" (and "Examples"). Looked up afresh at every call, so a change of
// working directory or of the environment counts at once.
struct DataFolderSearch
{
    // The folders looked at, in order, each an absolute path.
    wxArrayString tried;
    // The first of them that holds a "resource" or a "Sounds" folder; empty
    // when none does.
    wxString found;
};

// The environment variable that names the data folder before any other.
constexpr const char* kDataFolderVariable = "DROVANA_DATA_DIR";

// The folders to look at, in order: environmentValue (when not empty), the
// "share/drovana" folder of the prefix the executable is installed in (the
// executable in <prefix>/bin gives <prefix>/share/drovana), and the working
// directory. Relative paths are taken from the working directory; all are
// normalised and given without a trailing separator.
wxArrayString DataFolderCandidates(const wxString& environmentValue, const wxString& executablePath,
                                   const wxString& workingDirectory);

// The search over candidates: the first that holds a "resource" or a "Sounds"
// folder is found. A folder with only one of them still counts, so that
// diagnostics name what is missing there rather than elsewhere.
DataFolderSearch SearchDataFolder(const wxArrayString& candidates);

// The search for this process: DROVANA_DATA_DIR, the running executable and
// the working directory.
DataFolderSearch FindDataFolder();

// folderName ("resource", "Sounds", ...) inside the data folder found, ending
// with a separator. When none is found, inside the working directory, so that
// what is missing is named where the program looked last.
wxString DataFolderPath(const wxString& folderName);

// For the diagnostics: the folder used, or that none was found and the
// folders tried, one a line.
wxString DescribeDataFolder(const DataFolderSearch& search);
