// SPDX-License-Identifier: MIT
#pragma once

#include <wx/arrstr.h>
#include <wx/log.h>

// Collects the warnings and errors logged while it is the active log target;
// in the program each of them would end up in a box of its own.
class LoggedErrors : public wxLog
{
public:
    LoggedErrors() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LoggedErrors() override { wxLog::SetActiveTarget(m_previous); }

    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    wxArrayString m_messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning) {
            m_messages.Add(message);
        }
    }

private:
    wxLog* m_previous;
};
