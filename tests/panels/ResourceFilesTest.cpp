// SPDX-License-Identifier: MIT
#include "ResourceFiles.h"

#include "DrovanaFilesFixture.h"
#include "LoggedErrors.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Tests the startup file lists, the gate ResourceFilesPresent and the search for missing or
// damaged files. These functions take no folder and look in the working directory, so a test first
// makes a ScopedWorkDir, fills it, usually with PutStartupFiles, and only then asks. Most tests
// spoil a file or hand in a verdict and compare the answer with full paths under that directory.
// The last test works in the source tree instead, on the files shipped there.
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
    // Each round has a directory of its own, so a path remembered from the first round would make
    // the second one fail.
    for (int round = 0; round < 2; ++round) {
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        const wxArrayString expected = FullPaths(dir, ExpectedStartupFiles());

        // The comparison goes element by element, so it checks the order too: resource files
        // first, sound files after them.
        wxArrayString listed = ListResourceFiles();
        for (const wxString& path : ListSoundFiles()) {
            listed.Add(path);
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(ListResourceFiles().size(), 11u);
        // The folder path ends in a separator, so a file name can be appended to it directly.
        EXPECT_EQ(DataFolderPath("Sounds"), dir.Path() + wxFILE_SEP_PATH + "Sounds" + wxFILE_SEP_PATH);
    }
}

TEST(ResourceFilesTest, GateAnswersTrueOnlyWhenEveryFileIsARegularFile)
{
    // spoil returns whether its change to the disk worked, so a failed setup is reported as such
    // and not taken for the gate's answer.
    struct Case
    {
        std::string what;
        std::function<bool(const ScopedWorkDir&)> spoil;
        bool present;
    };
    // The name is captured by value because the inner lambda is stored in the case table and runs
    // long after this call has returned.
    const auto removeFile = [](const wxString& name) {
        return [name](const ScopedWorkDir& dir) { return wxRemoveFile(FullPath(dir, name)); };
    };
    // The file goes first, since a folder cannot be made where a file has the same name. The path
    // still exists afterwards, so a gate that only asked for existence would let it through.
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
             // A relative link is resolved from the folder holding the link, so "../real_icon.bmp"
             // inside Sounds leads to the file just moved to the top of the work directory.
             const wxString target = FullPath(dir, "Sounds/ICON.bmp");
             return wxRenameFile(target, FullPath(dir, "real_icon.bmp")) &&
                    symlink("../real_icon.bmp", target.fn_str()) == 0;
         },
         true},
        {"a dangling link",
         [](const ScopedWorkDir& dir) {
             // The link itself exists but its target does not, so the gate has to follow links to
             // answer false.
             const wxString target = FullPath(dir, "resource/main_dialog.xrc");
             return wxRemoveFile(target) && symlink("nowhere.xrc", target.fn_str()) == 0;
         },
         false},
        {"no resource folder",
         [](const ScopedWorkDir& dir) {
             // The folder still holds its files, and a plain Rmdir refuses a folder that is not
             // empty.
             return wxFileName::Rmdir(FullPath(dir, "resource"), wxPATH_RMDIR_RECURSIVE);
         },
         false},
    };
    // One case for each expected file, so a name added to ExpectedStartupFiles is covered without
    // a new row here.
    for (const wxString& name : ExpectedStartupFiles()) {
        cases.push_back({"without " + name.ToStdString(), removeFile(name), false});
    }
    for (const Case& c : cases) {
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        // The gate must answer true before the change; otherwise a false afterwards would say
        // nothing about the spoiled file.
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
    // The names are deliberately unsorted: the expected order is d.txt, a.txt, c, while a sorted
    // result would give a.txt, c, d.txt.
    for (const char* name : {"d.txt", "b.txt", "a.txt", "c"}) {
        paths.Add(FullPath(dir, name));
    }
    // A folder at a listed path counts as missing, so "c" is expected in the result although
    // something of that name exists.
    ASSERT_TRUE(wxMkdir(FullPath(dir, "c")));

    wxArrayString missing;
    // An entry already in the array must survive, because the function appends and does not start
    // afresh.
    missing.Add("kept");
    AppendMissingFiles(paths, missing);

    wxArrayString expected;
    expected.Add("kept");
    expected.Add(paths[0]);
    expected.Add(paths[2]);
    expected.Add(paths[3]);
    EXPECT_EQ(missing, expected);
}

wxString ReadAll(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    file.ReadAll(&text, wxConvUTF8);
    return text;
}

TEST(ResourceFilesTest, DamagedLayoutsAndCataloguesFailTheGateNamingFileAndReason)
{
    const wxString wheelLayout = ReadAll(SourceDir() + "/resource/wheel_panel.xrc");
    const wxString menuLayout = ReadAll(SourceDir() + "/resource/volume_popup_menu.xrc");
    // Replace changes nothing when its text is not found. Without this check, a layout that was
    // not read, or that writes its name differently, would leave "renamed" without the intended
    // damage.
    ASSERT_TRUE(wheelLayout.Contains("name=\"wheel_panel\""));
    wxString renamed = wheelLayout;
    renamed.Replace("name=\"wheel_panel\"", "name=\"wheel_panel_old\"");
    wxString withoutMenu = menuLayout;
    withoutMenu.Replace("name=\"volume_popup_menu\"", "name=\"another_menu\"");
    // ISO 8859-1 gives every byte a character, so the conversion cannot fail on bytes that are not
    // valid UTF-8 and leave an empty string.
    const wxString binary("\x7f\xfe<\x01\x02\x80<resource>", wxConvISO8859_1);
    // Stops at the opening bracket because only the start of a reason is compared; the detail
    // after it is left open.
    const char* const unreadableLayout = "it is not a readable layout file (";
    const char* const unreadableCatalogue = "it is not a sound catalogue holding a sound set";

    // An empty reason marks a text that must pass, with no damaged file reported and the gate
    // open.
    struct Case
    {
        const char* file;
        wxString text;
        wxString reason; // the start of it
    };
    // The texts run from unreadable ones to well-formed ones with the wrong content. An empty
    // <resource/> is enough for main_dialog.xrc, while wheel_panel.xrc must also hold an object of
    // the expected name. A catalogue with an empty SOUNDSETS and one holding only another element
    // fail with different reasons.
    const Case cases[] = {
        {"resource/wheel_panel.xrc", wheelLayout.Left(wheelLayout.length() / 2), unreadableLayout},
        {"resource/wheel_panel.xrc", "", unreadableLayout},
        {"resource/drovana_frame.xrc", binary, unreadableLayout},
        {"resource/wheel_panel.xrc", renamed, "it has no object named \"wheel_panel\""},
        {"resource/volume_popup_menu.xrc", withoutMenu, "it has no object named \"volume_popup_menu\""},
        {"resource/control_panel.xrc", "<?xml version=\"1.0\"?><DROVANASOUNDS/>",
         "it is not a layout file (its root is <DROVANASOUNDS>)"},
        {"resource/main_dialog.xrc", "<resource/>", ""},
        {"Sounds/sounds.xml", ReadAll(TestDataDir() + "/fuzz/SoundCatalogueFuzz/truncated.xml"), unreadableCatalogue},
        {"Sounds/sounds.xml", ReadAll(TestDataDir() + "/fuzz/SoundCatalogueFuzz/binary.xml"), unreadableCatalogue},
        {"Sounds/sounds.xml", "", unreadableCatalogue},
        {"Sounds/sounds.xml", "<DROVANASOUNDS><SOUNDSETS></SOUNDSETS></DROVANASOUNDS>", unreadableCatalogue},
        {"Sounds/sounds.xml", "<DROVANASOUNDS><SOUNDSETS><OTHER/></SOUNDSETS></DROVANASOUNDS>",
         "it holds no sound set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text.Left(40).ToStdString());
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        // A full usable set is written first and one file is then overwritten, so exactly one
        // damaged file can be expected below.
        ASSERT_TRUE(PutStartupFiles(dir));
        ASSERT_TRUE(PutText(dir, c.file, c.text));
        // Created after the files are in place, so what it collects comes from the check. A
        // damaged file must be reported through the returned reason alone, with nothing logged.
        LoggedErrors logged;

        std::vector<DamagedFile> damaged;
        AppendDamagedFiles(damaged);

        EXPECT_TRUE(logged.m_messages.empty()) << logged.m_messages[0];
        if (c.reason.empty()) {
            EXPECT_TRUE(damaged.empty());
            EXPECT_TRUE(ResourceFilesPresent());
            continue;
        }
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(damaged[0].path, FullPath(dir, c.file));
        EXPECT_TRUE(damaged[0].reason.StartsWith(c.reason)) << damaged[0].reason;
        // The file is still there as a regular file, so this shows that the gate looks at contents
        // as well as presence.
        EXPECT_FALSE(ResourceFilesPresent());
    }
}

TEST(ResourceFilesTest, LayoutsCheckedAlreadyStandForTheFilesAndOnlyTheCatalogueIsRead)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    ASSERT_TRUE(PutStartupFiles(dir));
    // Damaged on the disk, but the caller's verdict is what counts.
    ASSERT_TRUE(PutText(dir, "resource/wheel_panel.xrc", "<resource/>"));
    ASSERT_TRUE(PutText(dir, "Sounds/sounds.xml", ""));
    const std::vector<DamagedFile> none;
    // These two layouts are intact on the disk while wheel_panel.xrc is damaged. Finding these in
    // the result, and not wheel_panel.xrc, shows that the verdict is taken over and no layout is
    // read.
    const std::vector<DamagedFile> checked = {{FullPath(dir, "resource/sound_panel.xrc"), "a reason"},
                                              {FullPath(dir, "resource/control_panel.xrc"), "another"}};

    std::vector<DamagedFile> damaged = {{"kept", "earlier"}};
    AppendDamagedFiles(checked, damaged);
    // One entry kept, two from the verdict and one for the empty catalogue make four, in that
    // order.
    ASSERT_EQ(damaged.size(), 4u);
    EXPECT_EQ(damaged[0].path, "kept");
    EXPECT_EQ(damaged[1].path, checked[0].path);
    EXPECT_EQ(damaged[1].reason, checked[0].reason);
    EXPECT_EQ(damaged[2].path, checked[1].path);
    EXPECT_EQ(damaged[3].path, FullPath(dir, "Sounds/sounds.xml"));

    damaged.clear();
    // An empty verdict means the layouts are fine, so the damaged wheel_panel.xrc on the disk goes
    // unreported and only the catalogue is added.
    AppendDamagedFiles(none, damaged);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].path, FullPath(dir, "Sounds/sounds.xml"));

    struct Case
    {
        const char* what;
        std::function<bool()> spoil;
        const std::vector<DamagedFile>* layouts;
        bool present;
    };
    // The last case calls this again because the case before it emptied the catalogue; the removed
    // icon is then the only cause for a false answer.
    const auto usableCatalogue = [&] {
        return PutText(dir, "Sounds/sounds.xml", UsableStartupText("Sounds/sounds.xml"));
    };
    // In this order: each case starts from the files the one before left.
    const Case cases[] = {
        {"a usable catalogue and no damaged layout", usableCatalogue, &none, true},
        {"a damaged layout given", [] { return true; }, &checked, false},
        {"a damaged catalogue", [&] { return PutText(dir, "Sounds/sounds.xml", ""); }, &none, false},
        {"a missing file",
         [&] { return usableCatalogue() && wxRemoveFile(FullPath(dir, "Sounds/ICON.bmp")); }, &none, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.spoil()) << c.what;
        EXPECT_EQ(ResourceFilesPresent(*c.layouts), c.present) << c.what;
    }
}

TEST(ResourceFilesTest, TheShippedLayoutsAndCatalogueAreUsable)
{
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(SourceDir()));
    std::vector<DamagedFile> damaged;
    AppendDamagedFiles(damaged);
    // Restored before anything is reported, so later tests do not run in the source tree.
    wxSetWorkingDirectory(previous);
    // ADD_FAILURE does not end the test, so one run names every damaged file.
    for (const DamagedFile& file : damaged) {
        ADD_FAILURE() << file.path << ": " << file.reason;
    }
}

} // namespace
