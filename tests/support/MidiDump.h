// SPDX-License-Identifier: MIT
#pragma once

// Reads a MIDI file back with Debian's python3-mido (tests/support/dump-midi.py),
// an independent reader, and answers what it printed, one entry a line.

#include "TestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

struct MidiDump
{
    bool ran = false;
    int exitCode = -1;
    std::vector<std::string> lines;
};

inline MidiDump DumpMidi(const std::string& path)
{
    MidiDump dump;
    // /usr/bin/python3: Debian's, which sees python3-mido (a python3 earlier
    // on PATH may not).
    const std::string command = "/usr/bin/python3 '" + SourceDir().ToStdString() + "/tests/support/dump-midi.py' '" +
                                path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return dump;
    }
    dump.ran = true;
    std::string line;
    int c = 0;
    while ((c = std::fgetc(pipe)) != EOF) {
        if (c == '\n') {
            while (!line.empty() && line.back() == ' ') {
                line.pop_back();
            }
            dump.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    const int status = ::pclose(pipe);
    dump.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return dump;
}

// The lines of one kind: those starting with prefix (e.g. "1 " for track 1).
inline std::vector<std::string> LinesStartingWith(const MidiDump& dump, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : dump.lines) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(line);
        }
    }
    return found;
}
