// SPDX-License-Identifier: MIT
#include "DataFolder.h"

#include "ScopedWorkDir.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace {

// Checks how the program finds its data folder. An environment value, the executable's path and
// the working directory give an ordered list of candidates, and the first one holding a "resource"
// or "Sounds" folder is taken. The first two tests pass these inputs in by hand, while the last
// one changes the real environment variable and puts it back at the end.
wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString list;
    for (const char* item : items) {
        list.Add(item);
    }
    return list;
}

TEST(DataFolderTest, CandidatesComeInOrderEnvironmentInstallPrefixWorkingDirectory)
{
    struct Case
    {
        const char* environment;
        const char* executable;
        const char* cwd;
        wxArrayString expected;
    };
    // An empty environment value or executable adds no candidate, which makes the list shorter. A
    // relative value is resolved against the working directory, so "mine/" in /home/u gives
    // /home/u/mine. The install candidate sits beside the executable's folder: /opt/dv/bin/drovana
    // leads to /opt/dv/share/drovana.
    const Case cases[] = {
        {"/data/drovana", "/opt/dv/bin/drovana", "/home/u",
         List({"/data/drovana", "/opt/dv/share/drovana", "/home/u"})},
        {"", "/usr/bin/drovana", "/home/u", List({"/usr/share/drovana", "/home/u"})},
        {"mine/", "/usr/local/bin/../bin/drovana", "/home/u",
         List({"/home/u/mine", "/usr/local/share/drovana", "/home/u"})},
        {"/a/./b/../c", "/p/bin/drovana", "/w/", List({"/a/c", "/p/share/drovana", "/w"})},
        {"", "", "/w", List({"/w"})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolderCandidates(c.environment, c.executable, c.cwd), c.expected)
            << c.environment << " | " << c.executable << " | " << c.cwd;
    }
}

TEST(DataFolderTest, TheFirstFolderHoldingResourceOrSoundsIsUsedAndNoneNamesEveryFolderTried)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString env = dir.Path() + "/env";
    const wxString prefix = dir.Path() + "/prefix/share/drovana";
    const wxString cwd = dir.Path() + "/cwd";
    const wxArrayString all = List({env.c_str(), prefix.c_str(), cwd.c_str()});
    // All three folders exist from the start, so the first case finds nothing because they are
    // empty, not because they are absent.
    for (const wxString& folder : all) {
        ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }

    struct Case
    {
        std::vector<wxString> made; // data folders created, on top of the earlier cases
        wxString found;
        // The search stops at the folder it takes and counts it: the prefix is second in the list,
        // so 2 are tried.
        size_t tried;
    };
    // Folders are only ever added, so each case sees the ones before it too.
    const Case cases[] = {
        {{}, "", 3},
        {{env + "/resource.txt", cwd + "/Sounds"}, cwd, 3},      // a file named like the folder does not count
        {{prefix + "/resource"}, prefix, 2},                      // only one of the two folders is enough
        {{env + "/Sounds"}, env, 1},
    };
    for (const Case& c : cases) {
        for (const wxString& path : c.made) {
            if (path.EndsWith(".txt")) {
                // The ".txt" only marks the entry as a file. It is cut off, so env/resource.txt
                // creates an empty file called env/resource, and the temporary object closes it at
                // once.
                wxFFile(path.BeforeLast('.'), "w");
            } else {
                ASSERT_TRUE(wxMkdir(path));
            }
        }
        const DataFolderSearch search = SearchDataFolder(all);
        EXPECT_EQ(search.found, c.found);
        // This has to stop the test on a mismatch, because the loop below indexes the list up to
        // this count.
        ASSERT_EQ(search.tried.size(), c.tried);
        for (size_t i = 0; i < c.tried; ++i) {
            EXPECT_EQ(search.tried[i], all[i]);
        }
        if (c.found.empty()) {
            EXPECT_EQ(DescribeDataFolder(search),
                      "No data folder was found (one holding \"resource\" and \"Sounds\"). Looked in:\n" + env + "\n" +
                          prefix + "\n" + cwd);
        } else {
            EXPECT_EQ(DescribeDataFolder(search), "Data folder: " + c.found);
        }
    }
}

// The process's own lookup: the environment variable wins over the working
// directory, and without any data folder paths fall back to the working
// directory.
TEST(DataFolderTest, TheProcessLooksAtItsEnvironmentThenItsWorkingDirectory)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    wxString previous;
    // The flag tells an unset variable from one set to an empty text, so the end of the test can
    // restore either state.
    const bool had = wxGetEnv(kDataFolderVariable, &previous);

    wxUnsetEnv(kDataFolderVariable);
    EXPECT_TRUE(FindDataFolder().found.empty());
    EXPECT_EQ(FindDataFolder().tried.Last(), dir.Path());
    // The path is built on the working directory and ends in a slash although no such folder
    // exists yet.
    EXPECT_EQ(DataFolderPath("Sounds"), dir.Path() + "/Sounds/");

    ASSERT_TRUE(wxMkdir(dir.Path() + "/Sounds"));
    EXPECT_EQ(FindDataFolder().found, dir.Path());

    const wxString elsewhere = dir.Path() + "/installed";
    ASSERT_TRUE(wxFileName::Mkdir(elsewhere + "/resource", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The value is relative and resolves to the new folder under the working directory. That
    // folder holds only "resource", yet it wins over the working directory, which has "Sounds" by
    // now.
    wxSetEnv(kDataFolderVariable, "installed");
    EXPECT_EQ(FindDataFolder().tried[0], elsewhere);
    EXPECT_EQ(FindDataFolder().found, elsewhere);
    // The path is joined to the folder that was found without checking the result:
    // installed/Sounds was never created.
    EXPECT_EQ(DataFolderPath("Sounds"), elsewhere + "/Sounds/");

    if (had) {
        wxSetEnv(kDataFolderVariable, previous);
    } else {
        wxUnsetEnv(kDataFolderVariable);
    }
}

} // namespace
