// SPDX-License-Identifier: MIT
#pragma once

#include "SettingsLines.h"

#include <wx/fileconf.h>

#include <cstddef>
#include <functional>
#include <string>

// The program's settings (its wxConfig): the toolkit's settings file, read
// and written by the program itself so that neither the toolkit's
// assertions nor its own error boxes reach the user.
//
// Reading keeps the lines the toolkit's reader takes (SettingsLines); the
// others are named in GetReadProblem() and gone from the file the next time
// it is written. A file that is there but cannot be read (not a regular
// file, no permission, larger than kMaxFileBytes) is named there too; the
// settings then start empty and that file is never written over.
//
// Flush writes the whole file anew (AtomicFileWriter: a reader sees the old
// file or the new one) when the settings' text differs from the file's. The
// first time it cannot, the reporter hears why, naming the file; later
// failures of the same run say nothing more, as the user knows already.
class SettingsFile : public wxFileConfig
{
public:
    // The program writes a few kilobytes; a larger file is none of its own.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Reads the file at path; a missing one starts empty.
    explicit SettingsFile(const wxString& path);
    // Writes what changed, as Flush does.
    ~SettingsFile() override;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // appName.conf in the user's configuration folder ($XDG_CONFIG_HOME, or
    // ~/.config), once the XDG layout is set.
    static wxString DefaultPath(const wxString& appName);

    const wxString& GetFilePath() const { return m_path; }
    // For the user: what of the file was not read and why, naming the file;
    // "" when every line was read.
    const wxString& GetReadProblem() const { return m_readProblem; }

    using Reporter = std::function<void(const wxString& text)>;
    // Who hears, once, that the settings cannot be written.
    void SetReporter(Reporter reporter) { m_reporter = std::move(reporter); }

    bool Flush(bool currentOnly = false) override;
    // Forgets every setting and removes the file.
    bool DeleteAll() override;

private:
    // What was read at the path.
    struct Contents
    {
        SettingsLines lines;
        // The file's bytes; empty for a missing file.
        std::string bytes;
        bool writable = true;
        wxString problem;
    };
    static Contents Read(const wxString& path);
    SettingsFile(const wxString& path, const Contents& contents);

    // The settings as the file would hold them.
    std::string Text();

    wxString m_path;
    wxString m_readProblem;
    bool m_writable;
    // What the file holds, as far as this object knows.
    std::string m_onDisk;
    Reporter m_reporter;
    bool m_reported = false;
};
