// SPDX-License-Identifier: MIT
// Test main for code that needs wxBase only (strings, files, XML): no display.
#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk()) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
