// SPDX-License-Identifier: MIT
// The program's settings file: hostile lines named once and gone at the next
// save, a file that cannot be written named once (with its path), and a file
// that cannot be read never written over.
#include "SettingsFile.h"

#include "LoggedErrors.h"
#include "ReadOnlyFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

wxString Wx(const std::string& path)
{
    return wxString::FromUTF8(path);
}

TEST(SettingsFile, HostileLinesAreNamedOnceAndGoneAfterTheNextSave)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string path = folder.Path("drovana.conf");
    ASSERT_TRUE(WriteBytes(path, "=novalue\n[Window]\nWidth=640\n[Window]\nWidth=1\n"));
    LoggedErrors complaints;
    {
        SettingsFile settings(Wx(path));
        EXPECT_EQ(settings.ReadLong("/Window/Width", 0), 640);
        const wxString problem = settings.GetReadProblem();
        EXPECT_TRUE(problem.Contains("\"" + Wx(path) + "\"")) << problem;
        EXPECT_TRUE(problem.Contains("line 1: \"=novalue\": there is no name before \"=\"")) << problem;
        EXPECT_TRUE(problem.Contains("line 4: \"[Window]\": the group comes a second time")) << problem;
        // The first save, even with nothing changed, writes the lines kept.
        EXPECT_TRUE(settings.Flush());
        EXPECT_EQ(ReadBytes(path), "[Window]\nWidth=640\n");
        settings.Write("/Window/Height", 480);
    }
    EXPECT_EQ(ReadBytes(path), "[Window]\nWidth=640\nHeight=480\n");
    SettingsFile again(Wx(path));
    EXPECT_EQ(again.GetReadProblem(), "");
    EXPECT_EQ(again.ReadLong("/Window/Height", 0), 480);
    EXPECT_TRUE(complaints.m_messages.empty()) << complaints.m_messages[0];
}

// A folder mounted read-only (or, for a user other than root, without write
// permission): the first save that fails is told, naming the file and why;
// later ones say nothing more. Nothing reaches the toolkit's log.
TEST(SettingsFile, AFileThatCannotBeWrittenIsNamedOnce)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string settingsFolder = folder.Path("config");
    ASSERT_EQ(::mkdir(settingsFolder.c_str(), 0755), 0);
    const std::string path = settingsFolder + "/drovana.conf";
    ASSERT_TRUE(WriteBytes(path, "[Window]\nWidth=640\n"));
    ReadOnlyFolder readOnly(settingsFolder);
    if (!readOnly.IsReadOnly()) {
        GTEST_SKIP() << "the folder cannot be made read-only here";
    }
    std::vector<wxString> told;
    LoggedErrors complaints;
    {
        SettingsFile settings(Wx(path));
        settings.SetReporter([&told](const wxString& text) { told.push_back(text); });
        EXPECT_EQ(settings.GetReadProblem(), "");
        EXPECT_TRUE(settings.Flush()) << "nothing to write yet";
        for (int width : {700, 710, 720}) {
            settings.Write("/Window/Width", width);
            EXPECT_FALSE(settings.Flush());
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].StartsWith("Drovana could not save its settings to \"" + Wx(path) + "\".")) << told[0];
        EXPECT_TRUE(told[0].Contains(readOnly.Reason())) << told[0];
        // The setting lasts for the run.
        EXPECT_EQ(settings.ReadLong("/Window/Width", 0), 720);
    }
    EXPECT_EQ(told.size(), 1u) << "the last save, at the end, said nothing more";
    EXPECT_TRUE(complaints.m_messages.empty()) << complaints.m_messages[0];
    EXPECT_EQ(ReadBytes(path), "[Window]\nWidth=640\n");
}

// Something that is not a readable file at the path: named, the settings
// start empty, and it is never written over.
TEST(SettingsFile, AFileThatCannotBeReadIsNamedAndLeftAsItIs)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string path = folder.Path("drovana.conf");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    std::vector<wxString> told;
    {
        SettingsFile settings(Wx(path));
        settings.SetReporter([&told](const wxString& text) { told.push_back(text); });
        const wxString problem = settings.GetReadProblem();
        EXPECT_TRUE(problem.StartsWith("Drovana could not read its settings from \"" + Wx(path) + "\" (")) << problem;
        EXPECT_TRUE(problem.Contains("is not a regular file")) << problem;
        settings.Write("/Window/Width", 700);
        EXPECT_FALSE(settings.Flush());
        EXPECT_EQ(settings.ReadLong("/Window/Width", 0), 700);
    }
    EXPECT_TRUE(told.empty()) << "the user was told at the start";
    EXPECT_TRUE(wxDirExists(Wx(path)));

    // A missing file is no problem: the settings start empty and the file is
    // made at the first save.
    const std::string fresh = folder.Path("fresh.conf");
    {
        SettingsFile settings(Wx(fresh));
        EXPECT_EQ(settings.GetReadProblem(), "");
        EXPECT_TRUE(settings.Flush());
        EXPECT_FALSE(wxFileExists(Wx(fresh))) << "nothing to write";
        settings.Write("/Sounds/Set", "Latin and World");
    }
    EXPECT_EQ(ReadBytes(fresh), "[Sounds]\nSet=Latin and World\n");
}

} // namespace
