// SPDX-License-Identifier: MIT
#include "RhythmTempo.h"

std::string RhythmTempo::Problem(int periodMs)
{
    if (IsPlayable(periodMs)) {
        return std::string();
    }
    return "its tempo, a beat of " + std::to_string(periodMs) +
           " ms, cannot be played (a beat lasts 1 ms or more)";
}
