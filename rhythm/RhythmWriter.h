// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"

#include <string>

// Turns a Rhythm into the text of a ".dv" file and saves it.
//
// Only a value that RhythmReader would read back unchanged is written:
// 1 to 5 wheels, none of them skipped, each with 1 to 16 icons and at least
// as many samples and volumes as icons, and extra settings in range (see
// RhythmExtras, whose block follows the last wheel). Anything else answers false and
// produces or touches nothing.
class RhythmWriter
{
public:
    // Every value "%d", every line (the last one too) ended by CR LF.
    static bool Format(const Rhythm& rhythm, std::string& out);

    // Formats and replaces the file at path atomically (see AtomicFileWriter):
    // on false any file that was there is as it was.
    static bool Write(const std::string& path, const Rhythm& rhythm);
    // The same, saying on false why, for the user (see AtomicFileWriter).
    static bool Write(const std::string& path, const Rhythm& rhythm, std::string& problem);
};
