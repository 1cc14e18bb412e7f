// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Which tempos play, one rule for playback and every export: a beat of any
// whole number of milliseconds from 1 up, exactly as the rhythm holds it.
// The tempo slider's range only bounds what the slider can choose; a rhythm
// file may hold a beat outside it, and that beat plays. A beat of 0 or fewer
// milliseconds is no tempo at all.
class RhythmTempo
{
public:
    static bool IsPlayable(int periodMs) { return periodMs > 0; }

    // Why a beat of periodMs does not play, as the end of a sentence that
    // names the rhythm first ("groove.dv: " + Problem(0)); empty when it
    // plays.
    static std::string Problem(int periodMs);
};
