// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"

#include <wx/string.h>

// What the File commands know between two of them, with no window behind it:
// the current file, the rhythm as it was last opened or saved (or as a new
// rhythm starts), and the folder the file dialogs used last. From these it
// answers whether the rhythm on the screen is modified, the window title and
// the questions the commands ask.
class RhythmFileState
{
public:
    // The extension of rhythm files, with its dot.
    static constexpr const char* kExtension = ".dv";

    // The rhythm on the screen has no file yet; `rhythm` is what it starts as.
    void StartNew(const Rhythm& rhythm);
    // `rhythm` was opened from or saved to path: path becomes the current
    // file, its folder the last folder used.
    void Stored(const wxString& path, const Rhythm& rhythm);

    // The path of the current file; "" when there is none.
    const wxString& GetPath() const { return m_path; }
    // True when `shown` differs from the rhythm last opened, saved or started.
    bool IsModified(const Rhythm& shown) const { return shown != m_stored; }

    // "name.dv", or "Untitled" without a file.
    wxString GetName() const;
    // "name.dv — Drovana", with a leading "*" when modified.
    wxString GetTitle(bool modified) const;
    // "Save changes to name.dv?"
    wxString GetSaveQuestion() const;

    // A chosen name that has no extension gets ".dv"; any other name is kept.
    static wxString WithExtension(const wxString& path);

    // Where a file dialog starts: the folder of the current file, else the
    // last folder used, else `documents` (the first two only while they are
    // folders).
    wxString GetDialogFolder(const wxString& documents) const;
    const wxString& GetLastFolder() const { return m_lastFolder; }
    void SetLastFolder(const wxString& folder) { m_lastFolder = folder; }

private:
    wxString m_path;
    Rhythm m_stored;
    wxString m_lastFolder;
};
