// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"

#include <cstddef>
#include <string>
#include <string_view>

// Why a text or a file was refused, for the user: the line it is about
// (1 for the first; 0 when it is about the whole file) and what is wrong.
struct RhythmProblem
{
    int m_line = 0;
    std::string m_reason;

    // "line 3: ..." or the reason alone.
    std::string Describe() const;
};

// Turns the text of a ".dv" file into a Rhythm. It never changes anything but
// its output argument, and only when it answers true.
//
// A refused text ("false") is one that:
//   - is larger than kMaxFileBytes;
//   - has a first or second line that is not a number;
//   - has a wheel count outside kMinWheelCount..kMaxWheelCount;
//   - has a slot count line that is a number outside kMinSlotCount..kMaxSlotCount;
//   - ends before the lines its counts announce (a wheel header or a triplet
//     cut short);
//   - leaves a wheel with no slot at all because every triplet was dropped.
// Everything else reads, with the per-wheel and per-triplet skipping described
// in Rhythm.h. Lines after the last wheel block are never looked at.
class RhythmReader
{
public:
    // Rhythm files are a few hundred bytes; anything above this is not one.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Lines end with CR LF, LF or CR; the last one may have no ending.
    static bool Parse(std::string_view text, Rhythm& out);
    // The same, saying on false which line is wrong and why.
    static bool Parse(std::string_view text, Rhythm& out, RhythmProblem& problem);

    // Reads the regular file at path (bytes, in the file system's encoding;
    // from a wxString use path.fn_str()) and parses it. A missing, unreadable,
    // non-regular or oversized file answers false.
    static bool Read(const std::string& path, Rhythm& out);
    // The same, saying on false why: the system's text (strerror) for a file
    // that cannot be opened or read, or the line that is wrong.
    static bool Read(const std::string& path, Rhythm& out, RhythmProblem& problem);

    // A number is the whole line: optional leading blanks (space, tab,
    // vertical tab, form feed), an optional "+" or "-", at least one decimal
    // digit and nothing after the last digit. A value that does not fit an
    // int is not a number.
    static bool ParseNumber(std::string_view line, int& value);
};
