// SPDX-License-Identifier: MIT
// Test main for code that needs real windows. Listing the tests must work
// without a display (CMake discovers them at build time), so GTK is only
// touched once we know tests will run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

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
