// SPDX-License-Identifier: MIT
#include "DataFolder.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

// Finds the program's data folder by building a list of candidate folders and taking the first
// that holds one of these subfolders. The environment, the executable's path and the working
// directory are read in FindDataFolder and passed on as arguments, so the list depends on nothing
// else. DataFolderPath and DescribeDataFolder turn the outcome into a path to use or a text to
// show.
const char* const kFolderNames[] = {"resource", "Sounds"};

// The prefix's data folder seen from the folder of its executable.
const char* const kFromExecutable = "../share/drovana";

wxString Normalised(const wxString& path, const wxString& workingDirectory)
{
    // DirName takes the last part of the path as a folder too, so GetPath gives it back instead of
    // dropping it as a file name.
    wxFileName name = wxFileName::DirName(path);
    // Removes the ".." that kFromExecutable brings in: /usr/bin/../share/drovana becomes
    // /usr/share/drovana.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE, workingDirectory);
    return name.GetPath();
}

bool HoldsData(const wxString& folder)
{
    for (const char* name : kFolderNames) {
        if (wxDirExists(folder + wxFILE_SEP_PATH + name)) {
            return true;
        }
    }
    return false;
}

} // namespace

wxArrayString DataFolderCandidates(const wxString& environmentValue, const wxString& executablePath,
                                   const wxString& workingDirectory)
{
    wxArrayString candidates;
    if (!environmentValue.empty()) {
        candidates.Add(Normalised(environmentValue, workingDirectory));
    }
    if (!executablePath.empty()) {
        const wxString bin = wxFileName(executablePath).GetPath();
        candidates.Add(Normalised(bin + wxFILE_SEP_PATH + kFromExecutable, workingDirectory));
    }
    // Added unconditionally, so the list is never empty.
    candidates.Add(Normalised(workingDirectory, workingDirectory));
    return candidates;
}

DataFolderSearch SearchDataFolder(const wxArrayString& candidates)
{
    DataFolderSearch search;
    for (const wxString& folder : candidates) {
        search.tried.Add(folder);
        if (HoldsData(folder)) {
            search.found = folder;
            // Later candidates are not looked at, so tried ends with the folder found.
            break;
        }
    }
    return search;
}

DataFolderSearch FindDataFolder()
{
    wxString environmentValue;
    // A variable that is not set leaves the value empty, and DataFolderCandidates then skips it.
    wxGetEnv(kDataFolderVariable, &environmentValue);
    return SearchDataFolder(
        DataFolderCandidates(environmentValue, wxStandardPaths::Get().GetExecutablePath(), wxGetCwd()));
}

wxString DataFolderPath(const wxString& folderName)
{
    DataFolderSearch search = FindDataFolder();
    const wxString base = search.found.empty() ? wxGetCwd() : search.found;
    return base + wxFILE_SEP_PATH + folderName + wxFILE_SEP_PATH;
}

wxString DescribeDataFolder(const DataFolderSearch& search)
{
    if (!search.found.empty()) {
        return "Data folder: " + search.found;
    }
    wxString text = "No data folder was found (one holding \"resource\" and \"Sounds\"). Looked in:";
    for (const wxString& folder : search.tried) {
        text += "\n" + folder;
    }
    return text;
}
