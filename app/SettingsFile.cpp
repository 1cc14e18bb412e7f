// SPDX-License-Identifier: MIT
#include "SettingsFile.h"

#include "AtomicFileWriter.h"
#include "RegularFile.h"

#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <memory>

namespace
{

// Loads the program's settings from a file, hands the readable lines to wxFileConfig and writes
// the whole text back when it has changed. Read collects the bytes, the kept lines and any problem
// before the base class is built. Flush then compares the current text with m_onDisk, the bytes
// last read or written, to decide whether to write. A path that cannot be converted becomes an
// empty string here, which Flush reports as a failure.
std::string FilePath(const wxString& path)
{
    const wxCharBuffer bytes = path.fn_str();
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

// The system's words and the file code's own, in the C library's encoding.
wxString FromLocal(const std::string& text)
{
    return wxString(text.c_str(), *wxConvCurrent);
}

} // namespace

SettingsFile::Contents SettingsFile::Read(const wxString& path)
{
    Contents contents;
    RegularFile file(FilePath(path));
    // A missing file is no problem: the contents stay empty and writable, so the first Flush with
    // settings to keep creates it.
    if (file.GetStatus() == RegularFile::Status::Missing) {
        return contents;
    }
    // Clearing writable makes Flush refuse later, which keeps defaults from replacing a file whose
    // settings were never seen.
    if (!file.ReadAll(contents.bytes, kMaxFileBytes)) {
        contents.bytes.clear();
        contents.writable = false;
        contents.problem = "Drovana could not read its settings from \"" + path + "\" (" + FromLocal(file.Reason()) +
                           ").\n\nIt starts with its defaults and leaves that file as it is, so what it remembers "
                           "(the window's place, the sound set, the Recent list) lasts for this run only.";
        return contents;
    }
    // The same conversion the toolkit's reader uses: UTF-8, or a byte per
    // character when the file is not UTF-8.
    const wxString text(contents.bytes.data(), wxConvAuto(), contents.bytes.size());
    // Only the lines are cleaned; bytes stays as read, so when lines were left out the text
    // differs from it and the next Flush rewrites the file.
    contents.lines = SettingsLines::Clean(text);
    if (!contents.lines.GetSkipped().empty()) {
        contents.problem = "Some lines of the settings file \"" + path + "\" could not be read and were left out:\n\n" +
                           contents.lines.Describe() +
                           "\n\nDrovana starts without them; they are gone from the file the next time it saves "
                           "its settings.";
    }
    return contents;
}

// Reading happens in the argument, before the wxFileConfig base is constructed from the result.
SettingsFile::SettingsFile(const wxString& path) : SettingsFile(path, Read(path)) {}

// The toolkit's reader takes the kept lines from a stream, which lives until
// the end of the expression that hands it over.
SettingsFile::SettingsFile(const wxString& path, const Contents& contents)
    : wxFileConfig(*std::make_unique<wxStringInputStream>(contents.lines.GetKept()))
    , m_path(path)
    , m_readProblem(contents.problem)
    , m_writable(contents.writable)
    , m_onDisk(contents.bytes)
{
}

// A failed write here can still call the reporter, so whatever the reporter uses must outlive this
// object.
SettingsFile::~SettingsFile()
{
    // The toolkit's own destructor would flush to a file it does not know.
    Flush();
}

wxString SettingsFile::DefaultPath(const wxString& appName)
{
    return wxFileConfig::GetLocalFileName(appName);
}

std::string SettingsFile::Text()
{
    wxMemoryOutputStream stream;
    Save(stream);
    std::string text(stream.GetSize(), '\0');
    stream.CopyTo(text.data(), text.size());
    return text;
}

bool SettingsFile::Flush(bool)
{
    const std::string text = Text();
    // Compared before the writable check, so having nothing to write counts as success even for a
    // file that must not be touched.
    if (text == m_onDisk) {
        return true;
    }
    std::string problem;
    if (!m_writable) {
        return false;
    }
    const std::string path = FilePath(m_path);
    if (path.empty()) {
        problem = "the name cannot be spelled in the file system's encoding";
    } else if (AtomicFileWriter::Replace(path, text, problem)) {
        // Updated only after a successful write; after a failure the texts still differ and the
        // next Flush tries again.
        m_onDisk = text;
        return true;
    }
    if (!m_reported && m_reporter) {
        // Set before the call, so a Flush triggered from within the reporter does not report
        // again.
        m_reported = true;
        wxString reason = FromLocal(problem);
        if (!reason.empty()) {
            reason[0] = wxToupper(reason[0]);
        }
        m_reporter("Drovana could not save its settings to \"" + m_path + "\".\n\n" + reason +
                   ".\n\nWhat it remembers (the window's place, the sound set, the Recent list) lasts for this "
                   "run only.");
    }
    return false;
}

bool SettingsFile::DeleteAll()
{
    wxFileConfig::DeleteAll();
    // With no settings and no known bytes the two texts match, so the destructor's Flush does not
    // bring the removed file back.
    m_onDisk.clear();
    // A file that is already absent counts as removed.
    return !wxFileName::FileExists(m_path) || wxRemoveFile(m_path);
}
