// SPDX-License-Identifier: MIT
#include "ToolkitAssertions.h"

#include <wx/debug.h>
#include <wx/msgout.h>

void ToolkitAssertions::RouteToLogInRelease()
{
#ifdef NDEBUG
    // Compiled only with NDEBUG; in other builds this method does nothing and the handler in place
    // stays.
    wxSetAssertHandler(&ToolkitAssertions::Log);
#endif
}

void ToolkitAssertions::Log(const wxString& file, int line, const wxString& function, const wxString& condition,
                            const wxString& message)
{
    wxString text = wxString::Format("drovana: the toolkit's check \"%s\" failed in %s (%s:%d)", condition, function,
                                     file, line);
    // A check without a message of its own ends after the file and line, with no trailing colon.
    if (!message.empty()) {
        text += ": " + message;
    }
    wxMessageOutputStderr().Output(text);
}
