// SPDX-License-Identifier: MIT
#include "StartupSteps.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Set while the program is loaded, before main.
Clock::time_point g_previous = Clock::now();
// Any value turns the times on, even an empty one, and it is looked up once, before main.
const bool g_enabled = std::getenv("DROVANA_STARTUP_TIMES") != nullptr;

} // namespace

void StartupSteps::Done(const char* step)
{
    if (!g_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    std::fprintf(stderr, "startup\t%s\t%.2f\n", step,
                 std::chrono::duration<double, std::milli>(now - g_previous).count());
    // The time was taken before printing, so the cost of the print counts towards the next step.
    g_previous = now;
}
