// SPDX-License-Identifier: MIT
// Test main for code that needs real windows. Listing the tests must work
// without a display (CMake discovers them at build time), so GTK is only
// touched once we know tests will run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/init.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// ctest names an X server program in DROVANA_TEST_XVFB: each test process
// then gets a display of its own, so GUI tests run side by side without
// sharing focus, grabs or windows, and a crashed test takes its server
// with it. Run by hand, a test uses the display it is given.
class OwnDisplay
{
public:
    bool Start(const char* server)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            return false;
        }
        m_pid = ::fork();
        if (m_pid < 0) {
            return false;
        }
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // A test of how the window fits a screen names the screen's
            // size (width x height x depth) in DROVANA_TEST_SCREEN.
            const char* screen = std::getenv("DROVANA_TEST_SCREEN");
            if (screen == nullptr || *screen == '\0') {
                screen = "1280x1024x24";
            }
            ::execl(server, server, "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    ~OwnDisplay() { Stop(); }

private:
    pid_t m_pid = -1;
};

// Each test starts with nothing remembered, whatever ran before it in this
// process: a window place or sound set saved by one test would otherwise
// move or change the next test's frame.
class ForgetSettings : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (wxConfigBase* config = wxConfigBase::Get(false)) {
            config->DeleteAll();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }

    OwnDisplay display;
    if (const char* server = std::getenv("DROVANA_TEST_XVFB"); server != nullptr && *server != '\0') {
        if (!display.Start(server)) {
            std::fprintf(stderr, "Could not start the X server %s for this test\n", server);
            return 2;
        }
    }

    // No accessibility bus under Xvfb; no sound card either.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        return 2;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 2;
    }
    wxInitAllImageHandlers();
    // What the program remembers (wxConfig) goes to a file of this run, never
    // to the user's own settings.
    char folder[] = "/tmp/drovana-config-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        return 2;
    }
    const std::string configFile = std::string(folder) + "/drovana.conf";
    // The sound sets the user added live under XDG_DATA_HOME: this run's own
    // folder too, whatever the environment says, removed at the end with the
    // settings, so a developer's own sets never show up in a test's frame.
    setenv("XDG_DATA_HOME", (std::string(folder) + "/data").c_str(), 1);
    wxConfigBase::Set(new wxFileConfig(wxEmptyString, wxEmptyString, configFile, wxEmptyString,
                                       wxCONFIG_USE_LOCAL_FILE));
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetSettings);
    const int result = RUN_ALL_TESTS();
    delete wxConfigBase::Set(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
