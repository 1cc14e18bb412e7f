#include "ResourceFiles.h"

#include "DrovanaFilesFixture.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

wxArrayString FullPaths(const ScopedWorkDir& dir, const wxArrayString& relative)
{
    wxArrayString paths;
    for (const wxString& name : relative) {
        paths.Add(FullPath(dir, name));
    }
    return paths;
}

TEST(ResourceFilesTest, ListsFollowTheWorkingDirectoryInTheirFixedOrder)
{
    for (int round = 0; round < 2; ++round) {
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        const wxArrayString expected = FullPaths(dir, ExpectedStartupFiles());

        wxArrayString listed = ListResourceFiles();
        for (const wxString& path : ListSoundFiles()) {
            listed.Add(path);
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(ListResourceFiles().size(), 8u);
        EXPECT_EQ(DataFolderPath("Sounds"), dir.Path() + wxFILE_SEP_PATH + "Sounds" + wxFILE_SEP_PATH);
    }
}

TEST(ResourceFilesTest, GateAnswersTrueOnlyWhenEveryFileIsARegularFile)
{
    struct Case
    {
        std::string what;
        std::function<bool(const ScopedWorkDir&)> spoil;
        bool present;
    };
    const auto removeFile = [](const wxString& name) {
        return [name](const ScopedWorkDir& dir) { return wxRemoveFile(FullPath(dir, name)); };
    };
    const auto folderInstead = [](const wxString& name) {
        return [name](const ScopedWorkDir& dir) {
            const wxString path = FullPath(dir, name);
            return wxRemoveFile(path) && wxMkdir(path);
        };
    };
    std::vector<Case> cases = {
        {"all present", [](const ScopedWorkDir&) { return true; }, true},
        {"a folder named sounds.xml", folderInstead("Sounds/sounds.xml"), false},
        {"a folder named wheel_panel.xrc", folderInstead("resource/wheel_panel.xrc"), false},
        {"a link to a file counts as the file",
         [](const ScopedWorkDir& dir) {
             const wxString target = FullPath(dir, "Sounds/ICON.bmp");
             return wxRenameFile(target, FullPath(dir, "real_icon.bmp")) &&
                    symlink("../real_icon.bmp", target.fn_str()) == 0;
         },
         true},
        {"a dangling link",
         [](const ScopedWorkDir& dir) {
             const wxString target = FullPath(dir, "resource/main_dialog.xrc");
             return wxRemoveFile(target) && symlink("nowhere.xrc", target.fn_str()) == 0;
         },
         false},
        {"no resource folder",
         [](const ScopedWorkDir& dir) {
             return wxFileName::Rmdir(FullPath(dir, "resource"), wxPATH_RMDIR_RECURSIVE);
         },
         false},
    };
    for (const wxString& name : ExpectedStartupFiles()) {
        cases.push_back({"without " + name.ToStdString(), removeFile(name), false});
    }
    for (const Case& c : cases) {
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        ASSERT_TRUE(PutStartupFiles(dir) && ResourceFilesPresent()) << c.what;
        ASSERT_TRUE(c.spoil(dir)) << c.what;
        EXPECT_EQ(ResourceFilesPresent(), c.present) << c.what;
    }
}

TEST(ResourceFilesTest, MissingFilesKeepTheOrderOfTheList)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    ASSERT_TRUE(PutFile(dir, "b.txt"));
    wxArrayString paths;
    for (const char* name : {"d.txt", "b.txt", "a.txt", "c"}) {
        paths.Add(FullPath(dir, name));
    }
    ASSERT_TRUE(wxMkdir(FullPath(dir, "c")));

    wxArrayString missing;
    missing.Add("kept");
    AppendMissingFiles(paths, missing);

    wxArrayString expected;
    expected.Add("kept");
    expected.Add(paths[0]);
    expected.Add(paths[2]);
    expected.Add(paths[3]);
    EXPECT_EQ(missing, expected);
}

} // namespace
