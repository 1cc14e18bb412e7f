// SPDX-License-Identifier: MIT
#include "LayoutDocuments.h"

#include "DrovanaFilesFixture.h"
#include "LoggedErrors.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One line per file, so that a difference shows which file and reason.
wxArrayString Describe(const std::vector<DamagedFile>& files)
{
    wxArrayString lines;
    for (const DamagedFile& file : files) {
        lines.Add(file.path + ": " + file.reason);
    }
    return lines;
}

// What Help > Diagnostics, reading the disk, finds wrong with the layouts.
std::vector<DamagedFile> DamagedLayoutsOnDisk()
{
    std::vector<DamagedFile> all;
    // The check covers more than layouts, so the loop below keeps only the .xrc files, in the
    // order reported.
    AppendDamagedFiles(all);
    std::vector<DamagedFile> layouts;
    for (const DamagedFile& file : all) {
        if (file.path.EndsWith(".xrc")) {
            layouts.push_back(file);
        }
    }
    return layouts;
}

bool IsDamaged(const std::vector<DamagedFile>& damaged, const wxString& path)
{
    for (const DamagedFile& file : damaged) {
        if (file.path == path) {
            return true;
        }
    }
    return false;
}

// Each case starts from a full set of startup files, spoils some, and reads them once. The result
// is then compared with the disk check, both for the list of damaged files and for what reaches a
// real wxXmlResource.
TEST(LayoutDocumentsTest, JudgesLikeTheDiskCheckAndHandsOverOnlyUsableLayouts)
{
    const auto put = [](const char* file, wxString text) {
        // The case's folder does not exist yet when the table is built, so this returns a function
        // to run later. It captures by value because file and text are gone once put returns.
        return [file, text](const ScopedWorkDir& dir) { return PutText(dir, file, text); };
    };
    const wxString wheel = UsableStartupText("resource/wheel_panel.xrc");
    struct Case
    {
        std::string what;
        std::function<bool(const ScopedWorkDir&)> spoil;
        // Counts files reported as damaged, not files refused: a missing layout, or a folder in
        // its place, counts 0 here and still must not be handed over.
        int damaged;
        const char* strayObject; // what a damaged layout holds instead; must not be loaded
    };
    const std::vector<Case> cases = {
        {"all usable", [](const ScopedWorkDir&) { return true; }, 0, nullptr},
        {"cut in half", put("resource/wheel_panel.xrc", wheel.Left(wheel.length() / 2)), 1, nullptr},
        {"empty", put("resource/euclid_dialog.xrc", ""), 1, nullptr},
        {"no resource root",
         put("resource/volume_popup_menu.xrc",
             "<?xml version=\"1.0\"?><menus><object class=\"wxMenu\" name=\"volume_popup_menu\"/></menus>"),
         1, nullptr},
        {"its object renamed", put("resource/wheel_panel.xrc", UsableStartupText("resource/old_wheel.xrc")), 1,
         "old_wheel"},
        {"two damaged, in list order",
         [&](const ScopedWorkDir& dir) {
             // One file is well formed but holds another panel's object, the other breaks off
             // inside a tag, so both kinds of damage appear in one list.
             return put("resource/sound_panel.xrc", UsableStartupText("resource/other_panel.xrc"))(dir) &&
                    put("resource/control_panel.xrc", "<resource><object")(dir);
         },
         2, "other_panel"},
        {"any layout will do for main_dialog", put("resource/main_dialog.xrc", "<resource/>"), 0, nullptr},
        {"missing", [](const ScopedWorkDir& dir) { return wxRemoveFile(FullPath(dir, "resource/drovana_frame.xrc")); },
         0, nullptr},
        {"a folder instead",
         [](const ScopedWorkDir& dir) {
             const wxString path = FullPath(dir, "resource/drovana_menubar.xrc");
             // The file has to go first, since a folder cannot be made under a name already taken.
             return wxRemoveFile(path) && wxMkdir(path);
         },
         0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        ASSERT_TRUE(PutStartupFiles(dir));
        ASSERT_TRUE(c.spoil(dir));
        wxArrayString logged;
        // Declared outside the block so that the documents outlive the error capture, which is
        // meant to cover the reading alone.
        std::unique_ptr<LayoutDocuments> read;
        {
            LoggedErrors errors;
            read = std::make_unique<LayoutDocuments>();
            // Copied out here because errors ends with the block.
            logged = errors.m_messages;
        }
        LayoutDocuments& documents = *read;
        // The loader may warn of its own ("<resource/>" has no version): that is
        // its business, as with Load, and not the reading's.
        wxXmlResource loader(wxXRC_NO_RELOADING);
        wxArrayString handedOver;
        for (const LayoutFile& layout : ListLayoutFiles()) {
            // HandOver takes the bare file name, without the folder that the list's path carries.
            if (documents.HandOver(wxFileName(layout.path).GetFullName(), loader)) {
                handedOver.Add(layout.path);
            }
        }

        // The message is evaluated only on failure, when there is a first entry to show.
        EXPECT_TRUE(logged.empty()) << logged[0];
        EXPECT_EQ(documents.Damaged().size(), static_cast<size_t>(c.damaged));
        // Compares paths, reasons and order at once; the count above would not notice a wrong file
        // or reason.
        EXPECT_EQ(Describe(documents.Damaged()), Describe(DamagedLayoutsOnDisk()));
        for (const LayoutFile& layout : ListLayoutFiles()) {
            // Both conditions are needed: a layout cut in half is a regular file but damaged,
            // while a missing one is not listed as damaged yet cannot be used.
            const bool usable = IsRegularFile(layout.path) && !IsDamaged(documents.Damaged(), layout.path);
            EXPECT_EQ(handedOver.Index(layout.path) != wxNOT_FOUND, usable) << layout.path;
            // A layout listed without an object name has nothing to look up, so only its handing
            // over is checked.
            if (!layout.object.empty()) {
                EXPECT_EQ(loader.GetResourceNode(layout.object) != nullptr, usable) << layout.object;
            }
        }
        // The stray object sits in a well-formed layout, so finding it would mean that a damaged
        // document had reached the loader.
        if (c.strayObject) {
            EXPECT_EQ(loader.GetResourceNode(c.strayObject), nullptr);
        }
    }
}

// Covers three rules of HandOver: it gives the content held since construction, gives each layout
// once, and files it so that the loader knows it by its path.
TEST(LayoutDocumentsTest, HandsOverWhatItReadOnceUnderTheNameTheLoaderGivesTheFile)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    ASSERT_TRUE(PutStartupFiles(dir));
    const wxString path = FullPath(dir, "resource/wheel_panel.xrc");

    // Must be constructed after the startup files are in place and before the overwrite below, or
    // the two versions could not be told apart.
    LayoutDocuments documents;
    // Changed after the reading: the loader must get what was read, not
    // the file as it is now.
    ASSERT_TRUE(PutText(dir, "resource/wheel_panel.xrc", UsableStartupText("resource/new_wheel.xrc")));
    wxXmlResource loader(wxXRC_NO_RELOADING);

    EXPECT_FALSE(documents.HandOver("no_such_layout.xrc", loader));
    ASSERT_TRUE(documents.HandOver("wheel_panel.xrc", loader));
    // The same name is refused the second time, because the document has already been given away.
    EXPECT_FALSE(documents.HandOver("wheel_panel.xrc", loader));
    EXPECT_NE(loader.GetResourceNode("wheel_panel"), nullptr);
    // The new file on disk holds new_wheel, so finding it would show that the file had been read
    // again.
    EXPECT_EQ(loader.GetResourceNode("new_wheel"), nullptr);
    // Unload finds a file under the name Load would have filed it.
    EXPECT_TRUE(loader.Unload(path));
    // Unload returning true is not enough; the object must be gone from the loader as well.
    EXPECT_EQ(loader.GetResourceNode("wheel_panel"), nullptr);
}

} // namespace
