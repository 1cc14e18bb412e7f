// SPDX-License-Identifier: MIT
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
        "resource/drovana_frame.xrc",   "resource/drovana_menubar.xrc", "resource/preferences_dialog.xrc",
        "resource/euclid_dialog.xrc",
        "resource/practice_dialog.xrc",
        "resource/sound_panel.xrc",     "resource/volume_popup_menu.xrc",
        "resource/wheel_panel.xrc",     "Sounds/sounds.xml",          "Sounds/ICON.bmp",
    };
    wxArrayString list;
    for (const char* name : names) {
        list.Add(name);
    }
    return list;
}

// Writes a small file at relative path inside the working directory,
// creating its folders. Its contents are no layout and no catalogue.
inline bool PutFile(const ScopedWorkDir& dir, const wxString& relative)
{
    wxFFile file(dir.Child(relative), "w");
    return file.IsOpened() && file.Write("x");
}

// Writes text at relative path inside the working directory.
inline bool PutText(const ScopedWorkDir& dir, const wxString& relative, const wxString& text)
{
    wxFFile file(dir.Child(relative), "w");
    return file.IsOpened() && file.Write(text);
}

// The smallest contents the start-up check accepts for one of its files: a
// layout holding the object named after the file, a catalogue of one empty
// set; other files only have to be there.
inline wxString UsableStartupText(const wxString& relative)
{
    const wxFileName name(relative);
    if (name.GetExt() == "xrc") {
        return "<?xml version=\"1.0\"?>\n<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">\n"
               "  <object class=\"wxPanel\" name=\"" +
               name.GetName() + "\"/>\n</resource>\n";
    }
    if (name.GetFullName() == "sounds.xml") {
        return "<?xml version=\"1.0\"?>\n<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=\"Test\"/></SOUNDSETS></DROVANASOUNDS>\n";
    }
    return "x";
}

// Puts every start-up file in place, each usable.
inline bool PutStartupFiles(const ScopedWorkDir& dir)
{
    for (const wxString& name : ExpectedStartupFiles()) {
        if (!PutText(dir, name, UsableStartupText(name))) {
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
