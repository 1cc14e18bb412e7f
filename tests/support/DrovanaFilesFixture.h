#pragma once

#include "ScopedWorkDir.h"

#include <wx/arrstr.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

// The files the program checks for at start-up, relative to its working
// directory, in the order the check lists them.
inline wxArrayString ExpectedStartupFiles()
{
    const char* const names[] = {
        "resource/base_triangle.bmp",   "resource/control_panel.xrc", "resource/main_dialog.xrc",
        "resource/drovana_frame.xrc",   "resource/drovana_menubar.xrc",
        "resource/sound_panel.xrc",     "resource/volume_popup_menu.xrc",
        "resource/wheel_panel.xrc",     "Sounds/sounds.xml",          "Sounds/ICON.bmp",
    };
    wxArrayString list;
    for (const char* name : names) {
        list.Add(name);
    }
    return list;
}

// Writes a small file (contents do not matter to the check) at relative
// path inside the working directory, creating its folders.
inline bool PutFile(const ScopedWorkDir& dir, const wxString& relative)
{
    wxFFile file(dir.Child(relative), "w");
    return file.IsOpened() && file.Write("x");
}

// Puts every start-up file in place.
inline bool PutStartupFiles(const ScopedWorkDir& dir)
{
    for (const wxString& name : ExpectedStartupFiles()) {
        if (!PutFile(dir, name)) {
            return false;
        }
    }
    return true;
}

// Full path, as the program builds it, of a path relative to the directory.
inline wxString FullPath(const ScopedWorkDir& dir, const wxString& relative)
{
    wxString native = relative;
    native.Replace("/", wxString(wxFILE_SEP_PATH));
    return dir.Path() + wxFILE_SEP_PATH + native;
}

// The last paragraph of the diagnostics report when folder is the data folder
// in use; it follows the report's last line.
inline wxString DataFolderNote(const wxString& folder)
{
    return "\nData folder: " + folder;
}
