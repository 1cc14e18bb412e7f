// SPDX-License-Identifier: MIT
#include "SettingsLines.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/textbuf.h>

#include <set>

namespace
{

// The longest line quoted whole in Describe.
constexpr size_t kMaxQuoted = 60;

// Counts what the toolkit's reader says while it lives: its assertions and
// the warnings and errors it logs. Nothing of it reaches the user.
class ReaderComplaints : public wxLog
{
public:
    ReaderComplaints() : m_previousLog(wxLog::SetActiveTarget(this)), m_previousHandler(wxSetAssertHandler(&OnAssert))
    {
        s_current = this;
    }
    ~ReaderComplaints() override
    {
        s_current = nullptr;
        wxSetAssertHandler(m_previousHandler);
        wxLog::SetActiveTarget(m_previousLog);
    }
    ReaderComplaints(const ReaderComplaints&) = delete;
    ReaderComplaints& operator=(const ReaderComplaints&) = delete;

    int m_count = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning) {
            ++m_count;
        }
    }

private:
    static void OnAssert(const wxString&, int, const wxString&, const wxString&, const wxString&)
    {
        if (s_current != nullptr) {
            ++s_current->m_count;
        }
    }

    static ReaderComplaints* s_current;
    wxLog* m_previousLog;
    wxAssertHandler_t m_previousHandler;
};

ReaderComplaints* ReaderComplaints::s_current = nullptr;

// One line read alone by the toolkit's reader.
struct Trial
{
    bool complained = false;
    // A group header: the group it opens, "/A/B" ("" for the top).
    wxString group;
    // A setting: its name as the reader keeps it.
    wxString name;
};

Trial Try(ReaderComplaints& complaints, const wxString& line)
{
    Trial trial;
    complaints.m_count = 0;
    wxStringInputStream stream(line);
    wxFileConfig reader(stream);
    // A header makes one chain of groups; walk it down.
    wxString name;
    long index = 0;
    while (reader.GetFirstGroup(name, index)) {
        trial.group += "/" + name;
        reader.SetPath(trial.group);
    }
    reader.SetPath("/");
    if (reader.GetFirstEntry(name, index)) {
        trial.name = name;
    }
    trial.complained = complaints.m_count > 0;
    return trial;
}

// Why the reader would stop at, or complain about, a line it was given.
wxString Reason(const wxString& trimmed, bool header)
{
    if (header) {
        return trimmed.Find(']') == wxNOT_FOUND ? "the group name has no closing \"]\""
                                                 : "the settings reader cannot take this group name";
    }
    const int equals = trimmed.Find('=');
    if (equals == wxNOT_FOUND) {
        return "there is no \"=\"";
    }
    if (trimmed.Left(static_cast<size_t>(equals)).Strip(wxString::both).empty()) {
        return "there is no name before \"=\"";
    }
    return "the settings reader cannot take this line";
}

wxString Quoted(const wxString& text)
{
    if (text.length() <= kMaxQuoted) {
        return "\"" + text + "\"";
    }
    return "\"" + text.Left(kMaxQuoted - 1) + wxString::FromUTF8("\xE2\x80\xA6") + "\"";
}

} // namespace

SettingsLines SettingsLines::Clean(const wxString& text)
{
    SettingsLines result;
    ReaderComplaints complaints;
    // Group paths and "group/name" of the settings kept, in lower case: the
    // reader tells names apart without regard to case.
    std::set<wxString> groups;
    std::set<wxString> settings;
    wxString group;
    // The header of the section being left out (its place in m_skipped), or
    // none.
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t droppedHeader = kNone;
    int dropped = 0;
    const auto endSection = [&] {
        if (droppedHeader != kNone && dropped > 0) {
            result.m_skipped[droppedHeader].m_reason +=
                wxString::Format("; the %d line%s under it %s left out too", dropped, dropped == 1 ? "" : "s",
                                 dropped == 1 ? "was" : "were");
        }
        droppedHeader = kNone;
        dropped = 0;
    };

    const wxString lines = wxTextBuffer::Translate(text, wxTextFileType_Unix);
    size_t start = 0;
    int number = 0;
    while (start < lines.length()) {
        size_t end = lines.find('\n', start);
        if (end == wxString::npos) {
            end = lines.length();
        }
        const wxString line = lines.substr(start, end - start);
        start = end + 1;
        ++number;

        wxString trimmed = line;
        trimmed.Trim(false);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
            result.m_kept += line + "\n";
            continue;
        }
        const bool header = trimmed[0] == '[';
        if (header) {
            endSection();
        } else if (droppedHeader != kNone) {
            ++dropped;
            continue;
        }
        const Trial trial = Try(complaints, line);
        wxString reason;
        if (trial.complained) {
            reason = Reason(trimmed, header);
        } else if (header && !trial.group.empty() && !groups.insert(trial.group.Lower()).second) {
            reason = "the group comes a second time";
        } else if (!header && !settings.insert((group + "/" + trial.name).Lower()).second) {
            reason = "the setting \"" + trial.name + "\" comes a second time in its group";
        }
        if (!reason.empty()) {
            result.m_skipped.push_back({number, line, reason});
            if (header) {
                droppedHeader = result.m_skipped.size() - 1;
            }
            continue;
        }
        if (header) {
            group = trial.group;
        }
        result.m_kept += line + "\n";
    }
    endSection();
    return result;
}

wxString SettingsLines::Describe() const
{
    wxString text;
    for (const Skipped& skipped : m_skipped) {
        if (!text.empty()) {
            text += "\n";
        }
        text += wxString::Format("line %d: ", skipped.m_line) + Quoted(skipped.m_text) + ": " + skipped.m_reason;
    }
    return text;
}
