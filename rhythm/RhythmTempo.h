// SPDX-License-Identifier: MIT
#pragma once

#include "Tempo.h"

#include <string>

struct Rhythm;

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

    // The tempo a rhythm plays at: its BPM when it holds one that rounds to
    // its tempo line, else the tempo line's milliseconds.
    static Tempo Of(const Rhythm& rhythm);
    // Gives the rhythm that tempo: the tempo line its whole milliseconds (the
    // nearest, for a tempo in BPM), the extras its BPM when set in BPM.
    static void Set(Rhythm& rhythm, const Tempo& tempo);
};
