// SPDX-License-Identifier: MIT
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Runs some tests of this test program again in a process of its own, whose
// own X server (started by the test main, DROVANA_TEST_XVFB) has another
// screen, with more settings in its environment (GDK_SCALE=2 for a doubled
// screen). Answers "" when the child passed exactly `passed` tests and
// skipped none, else what it printed. The caller skips when
// DROVANA_TEST_XVFB is not set: without it there is no server of its own.
inline std::string RunInChildScreen(const std::string& filter, const char* screen,
                                    const std::vector<std::pair<const char*, const char*>>& environment, int passed)
{
    const char* folder = std::getenv("TMPDIR");
    const std::string output =
        std::string(folder ? folder : "/tmp") + "/drovana-screen-child-" + std::to_string(::getpid()) + ".txt";
    const pid_t child = ::fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        setenv("DROVANA_TEST_SCREEN", screen, 1);
        for (const auto& [name, value] : environment) {
            setenv(name, value, 1);
        }
        const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDOUT_FILENO);
        ::dup2(file, STDERR_FILENO);
        const std::string argument = "--gtest_filter=" + filter;
        ::execl("/proc/self/exe", "screen-child", argument.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    std::ifstream file(output);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(output.c_str());
    const std::string summary = "[  PASSED  ] " + std::to_string(passed) + (passed == 1 ? " test" : " tests");
    const bool ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    text.find(summary) != std::string::npos && text.find("SKIPPED") == std::string::npos;
    return ok ? std::string() : "the child printed:\n" + text;
}
