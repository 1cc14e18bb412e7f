// SPDX-License-Identifier: MIT
#pragma once

// Times of the start-up steps, printed on stderr when the environment sets
// DROVANA_STARTUP_TIMES (bench/startup reads them): one line
// "startup<TAB>step<TAB>milliseconds" per step, the time since the previous
// step ended (the first since the program was loaded).
class StartupSteps
{
public:
    // The step that ends now.
    static void Done(const char* step);
};
