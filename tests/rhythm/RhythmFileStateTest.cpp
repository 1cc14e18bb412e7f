// SPDX-License-Identifier: MIT
#include "RhythmFileState.h"

#include "RhythmExamples.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

namespace
{

// Takes a `RhythmFileState` through new, stored and reopened-folder situations and checks the
// title, save question, path and dialog folder it reports. The state compares a given rhythm with
// the one last started or stored, so modification depends on the argument passed. The calls build
// on each other within a test, so their order matters. Expected texts with a dash pass through a
// UTF-8 conversion to match the wide strings.
wxString Wx(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

TEST(RhythmFileState, ModifiedTitleAndQuestionFollowTheStoredRhythm)
{
    RhythmFileState state;
    const Rhythm fresh = MakeRhythm(250, {Wheel(1, {0}, {-1}, {255})});
    const Rhythm edited = MakeRhythm(250, {Wheel(2, {0}, {-1}, {255})});
    state.StartNew(fresh);
    EXPECT_FALSE(state.IsModified(fresh));
    EXPECT_TRUE(state.IsModified(edited));
    EXPECT_EQ(state.GetTitle(false), Wx("Untitled \u2014 Drovana"));
    EXPECT_EQ(state.GetTitle(true), Wx("*Untitled \u2014 Drovana"));
    EXPECT_EQ(state.GetSaveQuestion(), "Save changes to Untitled?");

    // Storing moves the baseline: the edited rhythm is now the unmodified one, and the fresh one
    // counts as a change.
    state.Stored("/music/beats/samba.dv", edited);
    EXPECT_FALSE(state.IsModified(edited));
    EXPECT_TRUE(state.IsModified(fresh));
    EXPECT_EQ(state.GetPath(), "/music/beats/samba.dv");
    EXPECT_EQ(state.GetLastFolder(), "/music/beats");
    EXPECT_EQ(state.GetTitle(true), Wx("*samba.dv \u2014 Drovana"));
    EXPECT_EQ(state.GetSaveQuestion(), "Save changes to samba.dv?");

    // New forgets the file but not the folder.
    state.StartNew(fresh);
    EXPECT_EQ(state.GetPath(), "");
    EXPECT_EQ(state.GetLastFolder(), "/music/beats");
}

TEST(RhythmFileState, ANameWithoutExtensionGetsDv)
{
    // Only a dot inside the file name starts an extension: the one in the folder `/a.b` and the
    // leading one of `.hidden` do not count. Any other extension is kept.
    const struct
    {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/a/samba", "/a/samba.dv"},       {"/a/samba.dv", "/a/samba.dv"}, {"/a/samba.txt", "/a/samba.txt"},
        {"/a.b/samba", "/a.b/samba.dv"},   {"/a/my.rhythm", "/a/my.rhythm"}, {"/a/.hidden", "/a/.hidden.dv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RhythmFileState::WithExtension(c.typed), c.saved) << c.typed;
    }
}

TEST(RhythmFileState, DialogsStartInTheFileFolderThenTheLastThenDocuments)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const wxString root = Wx(folder.Root());
    ASSERT_TRUE(wxMkdir(root + "/last"));
    ASSERT_TRUE(wxMkdir(root + "/current"));
    RhythmFileState state;
    EXPECT_EQ(state.GetDialogFolder("/docs"), "/docs");
    state.SetLastFolder(root + "/gone");
    EXPECT_EQ(state.GetDialogFolder("/docs"), "/docs") << "a folder that is not there";
    state.SetLastFolder(root + "/last");
    EXPECT_EQ(state.GetDialogFolder("/docs"), root + "/last");
    state.Stored(root + "/current/a.dv", Rhythm());
    EXPECT_EQ(state.GetDialogFolder("/docs"), root + "/current");
    // Storing had moved the last folder to `current`, so it is set back to make the two candidates
    // differ.
    state.SetLastFolder(root + "/last");
    EXPECT_EQ(state.GetDialogFolder("/docs"), root + "/current") << "the current file's folder comes first";
    // This works because nothing has created `a.dv`; `Stored` only records the path, and the
    // folder is empty.
    ASSERT_TRUE(wxRmdir(root + "/current"));
    EXPECT_EQ(state.GetDialogFolder("/docs"), root + "/last");
}

} // namespace
