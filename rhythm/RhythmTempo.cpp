// SPDX-License-Identifier: MIT
#include "RhythmTempo.h"

#include "Rhythm.h"

std::string RhythmTempo::Problem(int periodMs)
{
    if (IsPlayable(periodMs)) {
        return std::string();
    }
    return "its tempo, a beat of " + std::to_string(periodMs) +
           " ms, cannot be played (a beat lasts 1 ms or more)";
}

Tempo RhythmTempo::Of(const Rhythm& rhythm)
{
    // The millisecond line decides. With 12000 hundredths (120 BPM, 500 ms) and a tempo line of
    // 480, the BPM is ignored and 480 ms plays.
    const Tempo bpm = Tempo::FromHundredthsBpm(rhythm.m_tempoHundredths);
    if (bpm.IsPlayable() && bpm.GetMilliseconds() == rhythm.m_tempo) {
        return bpm;
    }
    return Tempo::FromMilliseconds(rhythm.m_tempo);
}

void RhythmTempo::Set(Rhythm& rhythm, const Tempo& tempo)
{
    rhythm.m_tempo = tempo.GetMilliseconds();
    // Writing 0 clears an earlier BPM that would no longer belong to this tempo.
    rhythm.m_tempoHundredths = tempo.IsBpm() ? tempo.GetHundredthsBpm() : 0;
}
