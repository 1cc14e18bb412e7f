// SPDX-License-Identifier: MIT
#pragma once

// The program itself, run as a user runs it from a shell, with the project's
// data folder: its exit code and what it said on standard error. The test
// target defines DROVANA_PROGRAM, the program's path.

#include "TempFolder.h"
#include "TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

struct ProgramRun
{
    int code = -1;
    std::string err;
};

// text in single quotes for the shell.
inline std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Files the program may write in a test: an export that went wrong ends
// there (SIGXFSZ) instead of filling the disk.
constexpr long kProgramFileSizeCap = 64L * 1024 * 1024;

// Runs the program with no display unless it is to draw.
inline ProgramRun RunProgram(const TempFolder& folder, const std::string& arguments, bool display = false)
{
    const std::string errPath = folder.Path("stderr.txt");
    const std::string command = "ulimit -f " + std::to_string(kProgramFileSizeCap / 512) + "; " +
                                std::string(display ? "env" : "env -u DISPLAY -u WAYLAND_DISPLAY") +
                                " DROVANA_DATA_DIR=" + Quote(std::string(SourceDir().utf8_str())) + " " +
                                Quote(DROVANA_PROGRAM) + " " + arguments + " >/dev/null 2>" + Quote(errPath);
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errPath);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errPath.c_str());
    return run;
}
