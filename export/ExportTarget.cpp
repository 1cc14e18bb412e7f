// SPDX-License-Identifier: MIT
#include "ExportTarget.h"

#include <sys/stat.h>

// Compares device and inode from stat, which follows links. If either call fails the answer is
// false, so a new output name passes.
bool ExportTarget::IsSameFile(const std::string& output, const std::string& input)
{
    struct stat out = {};
    struct stat in = {};
    return ::stat(output.c_str(), &out) == 0 && ::stat(input.c_str(), &in) == 0 && out.st_dev == in.st_dev &&
           out.st_ino == in.st_ino;
}

const char* ExportTarget::SameFileReason()
{
    return "it is the rhythm file being exported, which the export would replace; choose another name";
}
