// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

#include <vector>

// The lines of a settings file that the toolkit's settings reader
// (wxFileConfig) takes without a word. Its reader stops with an assertion on
// some lines (a "=value" with no name before it, a group header that comes a
// second time) and on others logs a complaint, which the program would show
// in a box of the toolkit's own (a line without "=", a header without "]",
// a name that comes twice in its group). Clean leaves such lines out and
// says which and why, so the program can tell the user in its own words.
//
// Each line is tried alone on the toolkit's own reader, so what counts as a
// bad line is whatever that reader stops at or complains about; repeats are
// compared as the reader compares names (without regard to letter case).
// When a group header is left out, so are the lines under it, which would
// otherwise land in the group before it.
class SettingsLines
{
public:
    // A line left out: its number (from 1), its text and why.
    struct Skipped
    {
        int m_line = 0;
        wxString m_text;
        wxString m_reason;
    };

    // Splits text at LF, CR LF or CR and keeps the lines the reader takes.
    static SettingsLines Clean(const wxString& text);

    // The lines kept, each ended by LF.
    const wxString& GetKept() const { return m_kept; }
    const std::vector<Skipped>& GetSkipped() const { return m_skipped; }

    // For the user: one line per entry of GetSkipped(), 'line 3: "=x": there
    // is no name before "="', the quoted text shortened when long; "" when
    // nothing was left out.
    wxString Describe() const;

private:
    wxString m_kept;
    std::vector<Skipped> m_skipped;
};
