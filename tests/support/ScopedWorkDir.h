// SPDX-License-Identifier: MIT
#pragma once

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

// A fresh temporary folder that is the process's working directory while the
// object lives; the old working directory comes back and the folder goes
// when it ends. The program looks its "resource" and "Sounds" folders up in
// the working directory, so tests build those here.
class ScopedWorkDir
{
public:
    ScopedWorkDir()
        : m_previous(wxGetCwd())
    {
        std::string pattern = (wxFileName::GetTempDir() + "/drovana-test-XXXXXX").ToStdString();
        if (char* made = mkdtemp(pattern.data())) {
            // The working directory as the program will see it (no symlinks).
            if (wxSetWorkingDirectory(wxString::FromUTF8(made))) {
                m_path = wxGetCwd();
            }
        }
    }

    ~ScopedWorkDir()
    {
        wxSetWorkingDirectory(m_previous);
        if (!m_path.empty()) {
            wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
        }
    }

    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    bool IsOk() const { return !m_path.empty() && wxGetCwd() == m_path; }
    const wxString& Path() const { return m_path; }

    // Path of name inside the folder (name may hold "/" for subfolders,
    // which are created).
    wxString Child(const wxString& name) const
    {
        const wxFileName file(m_path + wxFileName::GetPathSeparator() + name);
        wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return file.GetFullPath();
    }

private:
    wxString m_previous;
    wxString m_path;
};
