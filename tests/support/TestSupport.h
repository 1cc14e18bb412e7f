// SPDX-License-Identifier: MIT
#pragma once

#include <wx/app.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

// Folders handed over by CMake.
inline wxString SourceDir() { return wxString::FromUTF8(DROVANA_SOURCE_DIR); }
inline wxString TestDataDir() { return wxString::FromUTF8(DROVANA_TEST_DATA_DIR); }

// Simulated input returns before the handlers have run: let the event loop
// work until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs the event loop for a while, for windows to map and lay out.
inline void Settle(int ms = 100)
{
    WaitFor([] { return false; }, ms);
}
