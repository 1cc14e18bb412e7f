// SPDX-License-Identifier: MIT
#include "RatioText.h"

#include <gtest/gtest.h>

// Runs a table of texts through RatioText::Parse, with SpanOf for the accepted ones. An empty
// counts list marks a refusal, so one loop covers both outcomes.
TEST(RatioText, TwoOrThreeSlotCounts)
{
    struct Case {
        const char* text;
        std::vector<int> counts; // empty: refused
        // The largest count of the list, as 7 for 5:4:7; refused rows do not compare it.
        int span;
        // Only a part of the message, looked up with find, so the words around it may change.
        const char* reason;
    };
    const Case cases[] = {
        {"3:4", {3, 4}, 4, ""},
        {"2:3:4", {2, 3, 4}, 4, ""},
        {" 3 : 2 ", {3, 2}, 3, ""},
        {"16:1", {16, 1}, 16, ""},
        {"5:4:7", {5, 4, 7}, 7, ""},
        {"07:4", {7, 4}, 7, ""},
        {"3", {}, 0, "needs two or three wheels"},
        {"3:4:5:6", {}, 0, "at most three wheels"},
        {"3:0", {}, 0, "1 to 16 slots"},
        {"17:4", {}, 0, "1 to 16 slots"},
        {"3:99999999999", {}, 0, "1 to 16 slots"},
        {"3:", {}, 0, "like 3:4"},
        {":4", {}, 0, "like 3:4"},
        {"3/4", {}, 0, "like 3:4"},
        {"3:-4", {}, 0, "like 3:4"},
        {"three:four", {}, 0, "like 3:4"},
        {"", {}, 0, "like 3:4"},
        {"3::4", {}, 0, "like 3:4"},
        {"3 4", {}, 0, "like 3:4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 9, so a refusal that cleared the list, or a success that appended to it,
        // would show.
        std::vector<int> counts = {9};
        std::string reason;
        const bool parsed = RatioText::Parse(c.text, counts, reason);
        EXPECT_EQ(parsed, !c.counts.empty());
        if (parsed) {
            EXPECT_EQ(counts, c.counts);
            EXPECT_EQ(RatioText::SpanOf(counts), c.span);
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_EQ(counts, std::vector<int>({9})) << "a refused text changes nothing";
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}
