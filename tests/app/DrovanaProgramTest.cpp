// SPDX-License-Identifier: MIT
// The built program as a whole, in its own process: started where its files
// are missing it shows the diagnostics report and ends once that is closed.
// The toolkit under it started without OpenGL.
#include "ScopedWorkDir.h"
#include "TestSupport.h"
#include "X11Windows.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class EndWatcher : public wxProcess
{
public:
    void OnTerminate(int, int status) override
    {
        m_ended = true;
        m_status = status;
    }
    bool m_ended = false;
    int m_status = 0;
};

TEST(DrovanaProgramTest, WithoutItsFilesTheProgramShowsTheReportAndEndsWhenItIsClosed)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    const std::string title = "Drovana Diagnostics";
    ASSERT_FALSE(XWindowTitledExists(title)) << "left over from before";

    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["SDL_AUDIODRIVER"] = "disk";
    env.env["SDL_DISKAUDIOFILE"] = dir.Child("audio.raw");
    // Not the settings of whoever runs the test.
    env.env["XDG_CONFIG_HOME"] = dir.Child("config");
    env.cwd = dir.Path();
    auto* watcher = new EndWatcher;
    const long pid = wxExecute(wxString::FromUTF8(DROVANA_PROGRAM), wxEXEC_ASYNC, watcher, &env);
    ASSERT_GT(pid, 0);

    bool report = false;
    WaitFor([&] {
        report = XWindowTitledExists(title);
        return report || watcher->m_ended;
    }, 15000);
    if (!report) {
        if (!watcher->m_ended) {
            wxKill(pid, wxSIGKILL);
        }
        FAIL() << "no diagnostics window appeared";
    }
    EXPECT_FALSE(watcher->m_ended) << "the program waits for the report to be closed";
    // The sound system was started before the check, on the disk driver.
    EXPECT_TRUE(wxFileExists(dir.Path() + "/audio.raw"));
    // Nothing here draws with OpenGL, so the toolkit started without loading
    // it (it would otherwise, to choose visuals).
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    ASSERT_TRUE(maps.is_open());
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_NE(mapped.find("libgtk-3"), std::string::npos) << "the program's map was read";
    EXPECT_EQ(mapped.find("libGLX"), std::string::npos) << "OpenGL was loaded";

    ASSERT_TRUE(AskXWindowTitledToClose(title));
    const bool ended = WaitFor([&] { return watcher->m_ended; }, 10000);
    if (!ended) {
        wxKill(pid, wxSIGKILL);
        WaitFor([&] { return watcher->m_ended; }, 3000);
    }
    EXPECT_TRUE(ended) << "closing the report ends the program";
    EXPECT_NE(watcher->m_status, 0) << "a failed start-up is not a success";
    if (watcher->m_ended) {
        delete watcher;
    }
}

// A settings line the toolkit's settings reader stops at with an assertion
// (its box, titled with the program's name, ended the program on "Stop") is
// left out: the window shows with the program's own message naming the file
// and the line, and the line is gone from the file once the program ends.
TEST(DrovanaProgramTest, AHostileSettingsLineIsToldInAMessageNotAnAssertion)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    ASSERT_TRUE(wxMkdir(dir.Child("config")));
    const std::string settings = dir.Child("config/drovana.conf").ToStdString();
    {
        std::ofstream file(settings);
        file << "=novalue\n[Sounds]\nSet=Electronic\n";
    }
    const std::string frameTitle = "Untitled \xE2\x80\x94 Drovana";
    const std::string boxTitle = "Settings";
    const std::string assertionTitle = "drovana";
    for (const std::string& title : {frameTitle, boxTitle, assertionTitle}) {
        ASSERT_FALSE(XWindowTitledExists(title)) << title << ": left over from before";
    }

    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["SDL_AUDIODRIVER"] = "dummy";
    env.env["XDG_CONFIG_HOME"] = dir.Child("config");
    env.env["XDG_DATA_HOME"] = dir.Child("data");
    env.env["DROVANA_DATA_DIR"] = SourceDir();
    env.cwd = dir.Path();
    auto* watcher = new EndWatcher;
    const long pid = wxExecute(wxString::FromUTF8(DROVANA_PROGRAM), wxEXEC_ASYNC, watcher, &env);
    ASSERT_GT(pid, 0);

    std::vector<std::string> shown;
    const auto has = [&shown](const std::string& title) {
        return std::find(shown.begin(), shown.end(), title) != shown.end();
    };
    WaitFor([&] {
        shown = XShownWindowTitles();
        return (has(boxTitle) && has(frameTitle)) || has(assertionTitle) || watcher->m_ended;
    }, 20000);
    Settle(300);
    shown = XShownWindowTitles();
    EXPECT_FALSE(has(assertionTitle)) << "the toolkit's assertion box showed";
    EXPECT_TRUE(has(frameTitle));
    EXPECT_TRUE(has(boxTitle)) << "no message about the settings";

    AskXWindowTitledToClose(boxTitle);
    AskXWindowTitledToClose(assertionTitle);
    Settle(300);
    AskXWindowTitledToClose(frameTitle);
    const bool ended = WaitFor([&] { return watcher->m_ended; }, 10000);
    if (!ended) {
        wxKill(pid, wxSIGKILL);
        WaitFor([&] { return watcher->m_ended; }, 3000);
    }
    EXPECT_TRUE(ended) << "closing the window ends the program";
    EXPECT_EQ(watcher->m_status, 0);
    if (watcher->m_ended) {
        delete watcher;
    }
    std::ifstream file(settings);
    const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.find("=novalue"), std::string::npos) << kept;
    EXPECT_NE(kept.find("[Sounds]\nSet=Electronic\n"), std::string::npos) << kept;
}

} // namespace
