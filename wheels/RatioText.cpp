// SPDX-License-Identifier: MIT
#include "RatioText.h"

#include "SlotLimits.h"

#include <algorithm>

namespace {

constexpr std::size_t kMinTerms = 2;
constexpr std::size_t kMaxTerms = 3;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// Each round of the loop reads one number with the blanks around it, then needs the end of the
// text or a colon. The counts are handed over only after every check, so a failure leaves the
// caller's list as it was.
bool RatioText::Parse(std::string_view text, std::vector<int>& counts, std::string& reason)
{
    std::vector<int> parsed;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        int value = 0;
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // More digits than any slot count needs are an error anyway; stop
            // before the value could overflow.
            if (digits < 4) {
                value = value * 10 + (text[at] - '0');
            }
            // Counts on after the value stops growing, so that a long number is refused by its
            // length.
            ++digits;
            ++at;
        }
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        // Catches empty text, a letter, and a missing number as in ":4" or "3:".
        if (digits == 0) {
            reason = "type two or three slot counts separated by colons, like 3:4";
            return false;
        }
        // "003" is refused for its three digits, "00" and "17" for their values.
        if (digits > 2 || value < kMinSlotCount || value > kMaxSlotCount) {
            reason = "a wheel has 1 to 16 slots";
            return false;
        }
        parsed.push_back(value);
        if (at == text.size()) {
            break;
        }
        if (text[at] != ':') {
            reason = "type two or three slot counts separated by colons, like 3:4";
            return false;
        }
        ++at;
    }
    if (parsed.size() < kMinTerms || parsed.size() > kMaxTerms) {
        reason = parsed.size() < kMinTerms ? "a ratio needs two or three wheels, like 3:4"
                                           : "at most three wheels play together";
        return false;
    }
    counts = parsed;
    reason.clear();
    return true;
}

int RatioText::SpanOf(const std::vector<int>& counts)
{
    // An empty list has no largest element to read, so it gets the shortest turn.
    return counts.empty() ? kMinTurnBeats : *std::max_element(counts.begin(), counts.end());
}
