// SPDX-License-Identifier: MIT
#pragma once

// Include this instead of <wx/testing.h>: wxTEST_DIALOG then reports a
// missing or unexpected dialog as a test failure instead of a wx assertion
// (which would open yet another dialog).

#include <gtest/gtest.h>

class GtestDialogHook;
#define wxTEST_DIALOG_HOOK_CLASS GtestDialogHook

#include <wx/testing.h>

class GtestDialogHook : public wxTestingModalHook
{
public:
    GtestDialogHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func), m_file(file), m_line(line)
    {
    }

protected:
    // An unexpected dialog is reported and then answered with Cancel, so the
    // test goes on instead of waiting for a user.
    int Enter(wxDialog* dialog) override
    {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }

    void ReportFailure(const wxString& msg) override
    {
        ADD_FAILURE_AT(m_file, m_line) << msg.ToStdString();
    }

private:
    const char* m_file;
    int m_line;
};

// Turns wx assertions into test failures, so a failed check inside the
// toolkit neither opens a dialog nor passes unnoticed.
inline void ReportWxAssertsAsFailures()
{
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE_AT(file.ToStdString().c_str(), line)
            << "wx assertion in " << func.ToStdString() << ": " << cond.ToStdString() << " "
            << msg.ToStdString();
    });
}
