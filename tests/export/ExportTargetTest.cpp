// SPDX-License-Identifier: MIT
// The output of an export is refused when it is the input, however it is
// spelled; any other name is not the input.
#include "ExportTarget.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

TEST(ExportTargetTest, TheSameFileIsFoundByDeviceAndInode)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string rhythm = folder.Path("r.dv");
    ASSERT_TRUE(WriteBytes(rhythm, "1\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n"));
    ASSERT_TRUE(WriteBytes(folder.Path("copy.dv"), ReadBytes(rhythm)));
    ASSERT_EQ(0, ::symlink("r.dv", folder.Path("link.mid").c_str()));
    ASSERT_EQ(0, ::link(rhythm.c_str(), folder.Path("hard.wav").c_str()));
    ASSERT_EQ(0, ::symlink("gone.png", folder.Path("dangling.png").c_str()));
    ASSERT_EQ(0, ::mkdir(folder.Path("sub").c_str(), 0755));

    struct Case
    {
        std::string output;
        bool same;
    };
    const Case cases[] = {
        {rhythm, true},
        {folder.Root() + "/./sub/../r.dv", true},
        {folder.Path("link.mid"), true},
        {folder.Path("hard.wav"), true},
        {folder.Path("copy.dv"), false},
        {folder.Path("new.mid"), false},
        {folder.Path("dangling.png"), false},
        {folder.Path("sub"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportTarget::IsSameFile(c.output, rhythm), c.same) << c.output;
    }
    // An input that is not there is no output's.
    EXPECT_FALSE(ExportTarget::IsSameFile(folder.Path("none.dv"), folder.Path("none.dv")));
}

} // namespace
