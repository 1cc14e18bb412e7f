// SPDX-License-Identifier: MIT
// The process entry point. --help and --version are answered before the
// toolkit starts, so they need no display; otherwise the toolkit creates
// wxDrovanaApp and runs it. The toolkit's assertions go to the log from the
// first moment (ToolkitAssertions).
#include "CommandLine.h"
#include "ToolkitAssertions.h"
#include "wxDrovanaApp.h"

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(wxDrovanaApp);

int main(int argc, char** argv)
{
    ToolkitAssertions::RouteToLogInRelease();
    const int answered = CommandLine::AnswerBeforeStart(argc, argv, stdout, stderr);
    if (answered >= 0) {
        return answered;
    }
    return wxEntry(argc, argv);
}
