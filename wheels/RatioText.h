// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A polyrhythm typed as a ratio: "3:4" is two wheels, 3 and 4 slots sounding
// over one common span; "3:2:4" three. The span is the largest count, in
// beats, so the busiest wheel sounds on every beat and the others spread
// evenly over the same beats (3 against 4 takes 4 beats).
class RatioText
{
public:
    // Two or three slot counts of 1 to 16, separated by ":" (spaces around
    // the numbers allowed); on failure `reason` says what is wrong, as the
    // end of a sentence ("… : a wheel has 1 to 16 slots").
    static bool Parse(std::string_view text, std::vector<int>& counts, std::string& reason);
    // The common turn length of those counts, in beats.
    static int SpanOf(const std::vector<int>& counts);
};
