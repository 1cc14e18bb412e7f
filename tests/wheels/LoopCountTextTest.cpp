// SPDX-License-Identifier: MIT
#include "LoopCountText.h"

#include <gtest/gtest.h>

namespace
{

// Feeds LoopCountText::Check a table of texts and checks both its results: the message it returns
// and the count it writes. An accepted text gives an empty message and its number.
TEST(LoopCountText, AcceptsWholeNumbersFromZeroAndSaysWhatIsWrongWithTheRest)
{
    const struct
    {
        const char* text;
        int count;          // -1: refused
        const char* reason; // how the refusal starts
    } cases[] = {
        {"1", 1, ""},
        {"0", 0, ""},
        {"12", 12, ""},
        {"2147483647", 2147483647, ""},
        {"abc", -1, "\"abc\" is not a whole number."},
        {"2.5", -1, "\"2.5\" is not a whole number."},
        {"3x", -1, "\"3x\" is not a whole number."},
        {"", -1, "The loop count is empty."},
        {"  ", -1, "The loop count is empty."},
        {"-2", -1, "\"-2\" is below 0."},
        {"2147483648", -1, "\"2147483648\" is more loops than can be counted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -7, so finding it afterwards proves that a refused text left the count
        // alone.
        int count = -7;
        const wxString problem = LoopCountText::Check(c.text, count);
        // Zero belongs to the accepted side: "0" must give count 0 and no message.
        if (c.count >= 0) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(count, c.count);
        } else {
            EXPECT_TRUE(problem.StartsWith(c.reason)) << problem;
            EXPECT_TRUE(problem.Contains("from 0 up")) << problem;
            EXPECT_EQ(count, -7);
        }
    }
}

} // namespace
