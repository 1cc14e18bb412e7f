// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

// What becomes of the toolkit's own assertions (a failed wxASSERT inside
// wxWidgets). Left to itself the toolkit answers one with a box whose "Stop"
// ends the program, and a hostile input (a settings line, a picture) could
// bring one up; a user can do nothing with it. So the program as shipped
// writes them to its log, standard error (which the desktop keeps in its
// journal), and goes on. A debug build keeps the toolkit's box for the
// developer.
class ToolkitAssertions
{
public:
    // In a release build (NDEBUG), sends every assertion to Log; before the
    // toolkit starts, so that none of its own start-up escapes.
    static void RouteToLogInRelease();

    // The handler: one line on standard error saying where the check failed
    // and what it was.
    static void Log(const wxString& file, int line, const wxString& function, const wxString& condition,
                    const wxString& message);
};
