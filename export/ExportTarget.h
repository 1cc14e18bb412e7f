// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Checks on the file an export is to write, made before anything is written.
class ExportTarget
{
public:
    // True when output and input are the same file (the same device and
    // inode, whatever the spelling: a link, a second hard link, "./" or
    // ".."), so that the export would replace its own input. False when
    // either is not there (a dangling link included): nothing is replaced.
    static bool IsSameFile(const std::string& output, const std::string& input);

    // The reason an export to the rhythm's own file is refused, for the user
    // (the caller names the file).
    static const char* SameFileReason();
};
