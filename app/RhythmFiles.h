// SPDX-License-Identifier: MIT
#pragma once

#include <wx/filehistory.h>
#include <wx/string.h>

#include <string>

class RhythmSession;
class wxMenuBar;
class wxMenuItem;
class wxTopLevelWindow;

// The File menu of the main window: New, Open, Save and Save As with their
// dialogs, the "Save changes?" question before a rhythm is dropped, the
// messages that say why a file could not be opened or saved, and the window
// title that names the file. The rhythm, its file and whether it is modified
// are the session's; the folder used last also lives in the program's
// wxConfig.
class RhythmFiles
{
public:
    // The wxConfig entry of the folder the file dialogs used last.
    static constexpr const char* kLastFolderKey = "/Files/LastFolder";
    // The wxConfig group of the Recent list.
    static constexpr const char* kRecentGroup = "/Files/Recent";
    // How many files the Recent list holds.
    static constexpr int kRecentCount = 8;

    // window: parent of the dialogs, whose title names the file.
    RhythmFiles(wxTopLevelWindow& window, RhythmSession& session);

    // The menu commands. New and Open first ask to save a modified rhythm.
    void New();
    void Open();
    // True when the rhythm was written.
    bool Save();
    bool SaveAs();

    // Shows the rhythm of path and makes it the current file; on failure
    // tells the user why and changes nothing.
    bool OpenFile(const wxString& path);
    // An example: asks to save a modified rhythm, then shows the rhythm of
    // path as a new, untitled one, so Save never writes over the example.
    bool OpenCopy(const wxString& path);
    // Writes the rhythm to path and makes it the current file; on failure
    // tells the user why, and the current file stays what it was.
    bool SaveFile(const wxString& path);

    // Puts File > Recent under "file_menu_open" in menuBar, listing the files
    // remembered in the settings; its items have the ids wxID_FILE1 onwards.
    void AttachRecentMenu(wxMenuBar& menuBar);
    // The Recent item number index (from 0), chosen: opens it like Open.
    // A file that is no longer there is taken off the list, with a note.
    bool OpenRecent(size_t index);
    const wxFileHistory& GetRecent() const { return m_recent; }

    // Before the rhythm on the screen is dropped: asks "Save changes to …?"
    // when it is modified. False when the user cancelled, or chose Save and
    // the rhythm was not saved: whatever was about to happen must not.
    bool ConfirmDiscard();

    // After a rhythm opened: when its extra settings were damaged and left
    // out (warning, from the session's OpenReport), says so, naming path.
    void WarnIfExtrasDamaged(const wxString& path, const std::string& warning);
    // After a rhythm opened: when the window keeps some of its wheels
    // without showing them (unshown, from the
    // session's OpenReport), says so, naming path.
    void WarnIfWheelsUnshown(const wxString& path, int unshown);
    // After a rhythm opened: when some of its slots lost their sound (lost,
    // from the session's OpenReport), names them.
    void WarnIfSoundsLost(const wxString& path, const std::string& lost);

    // True when the rhythm differs from the one last opened or saved (or
    // started): the session's one notion of a modified rhythm.
    bool IsModified();
    // Puts "name.dv — Drovana" (marked when modified) in the window title.
    void UpdateTitle();
    // The current file; "" when there is none.
    const wxString& GetFileName() const;

private:
    // Where a file dialog starts.
    wxString DialogFolder() const;
    // Remembers path in the Recent list and its folder for the dialogs.
    void StoredAs(const wxString& path);
    // Opens path (as a copy: a new, untitled rhythm); on failure tells the
    // user why.
    bool Load(const wxString& path, bool copy);
    // A chosen name that gained ".dv" and is taken: may it be replaced?
    bool MayReplace(const wxString& path);
    // Keeps the Recent list in the settings and greys an empty submenu.
    void RecentChanged();
    void ReportFailure(const wxString& text, const wxString& problem, const wxString& caption);

    wxTopLevelWindow& m_window;
    RhythmSession& m_session;
    wxFileHistory m_recent{kRecentCount};
    wxMenuItem* m_recentItem = nullptr;
};
