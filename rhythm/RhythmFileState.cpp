// SPDX-License-Identifier: MIT
#include "RhythmFileState.h"

#include <wx/filefn.h>
#include <wx/filename.h>

namespace
{

const char* const kUntitled = "Untitled";
// U+2014, the dash between the file and the program in the title.
const wchar_t* const kTitleSeparator = L" \u2014 ";
const char* const kProgramName = "Drovana";
const char* const kModifiedMark = "*";

} // namespace

void RhythmFileState::StartNew(const Rhythm& rhythm)
{
    // With no path, GetName() answers "Untitled". The last folder is left alone, so the next
    // dialog can still start there.
    m_path.clear();
    m_stored = rhythm;
}

void RhythmFileState::Stored(const wxString& path, const Rhythm& rhythm)
{
    m_path = path;
    m_stored = rhythm;
    m_lastFolder = wxFileName(path).GetPath();
}

wxString RhythmFileState::GetName() const
{
    return m_path.empty() ? wxString(kUntitled) : wxFileName(m_path).GetFullName();
}

wxString RhythmFileState::GetTitle(bool modified) const
{
    return (modified ? wxString(kModifiedMark) : wxString()) + GetName() + kTitleSeparator + kProgramName;
}

wxString RhythmFileState::GetSaveQuestion() const
{
    return "Save changes to " + GetName() + "?";
}

wxString RhythmFileState::WithExtension(const wxString& path)
{
    const wxFileName name(path);
    // An empty name, as in a path that ends in a separator, comes back unchanged, so the result is
    // never a bare extension. "groove" becomes "groove.dv" and "groove.txt" stays, but so does
    // "take 1.5", whose "5" counts as an extension.
    if (name.GetName().empty() || name.HasExt()) {
        return path;
    }
    return path + kExtension;
}

wxString RhythmFileState::GetDialogFolder(const wxString& documents) const
{
    if (!m_path.empty()) {
        const wxString folder = wxFileName(m_path).GetPath();
        // The folder may have been removed or unmounted since the file was stored; the search then
        // falls through to the last folder.
        if (wxDirExists(folder)) {
            return folder;
        }
    }
    if (!m_lastFolder.empty() && wxDirExists(m_lastFolder)) {
        return m_lastFolder;
    }
    return documents;
}
