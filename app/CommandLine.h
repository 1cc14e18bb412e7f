// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

class wxCmdLineParser;

// The program's command line: drovana [--help] [--version] [FILE.dv], or
// drovana --export-audio|--export-midi|--export-picture OUT FILE.dv, which
// writes OUT and ends without starting the windows (see CommandLineExport).
// The same description serves the toolkit's own parsing at start-up and the
// early answer that needs no display.
class CommandLine
{
public:
    // Switches --help (-h) and --version (-v) and the optional rhythm file.
    static void Describe(wxCmdLineParser& parser);

    // "drovana <version>", the answer to --version.
    static wxString VersionText();

    // Parses argv before the toolkit starts. Answers --help and --version on
    // out, runs an export, and writes a parse error (with the usage) on err. Returns the exit code
    // when the process should end now, -1 when it should go on and start.
    static int AnswerBeforeStart(int argc, char** argv, FILE* out, FILE* err);

    // An export option given: runs it and answers its exit code (2 for a
    // wrong combination); -1 when none was given.
    static int AnswerExport(const wxCmdLineParser& parser, FILE* err);

    // The rhythm file given, or empty.
    static wxString FileArgument(const wxCmdLineParser& parser);
};
