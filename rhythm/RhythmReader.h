#pragma once

#include "Rhythm.h"

#include <cstddef>
#include <string>
#include <string_view>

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

    // Reads the regular file at path (bytes, in the file system's encoding;
    // from a wxString use path.fn_str()) and parses it. A missing, unreadable,
    // non-regular or oversized file answers false.
    static bool Read(const std::string& path, Rhythm& out);

    // A number is the whole line: optional leading blanks (space, tab,
    // vertical tab, form feed), an optional "+" or "-", at least one decimal
    // digit and nothing after the last digit. A value that does not fit an
    // int is not a number.
    static bool ParseNumber(std::string_view line, int& value);
};
