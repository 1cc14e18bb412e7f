// SPDX-License-Identifier: MIT
#pragma once

#include "WheelTrack.h"

#include <memory>
#include <string>
#include <vector>

class BeatClock;
class SoundSystem;

// The three click sounds of the practice aids, as sample numbers of a sound
// system: the accent on the first beat of a cycle, the other beats, and the
// count-in. -1: not loaded (the click plays nothing).
struct ClickSamples
{
    int m_accent = -1;
    int m_normal = -1;
    int m_countIn = -1;
};

// The tracks of the guide click and the count-in of a run, stepped on the
// beat clock's practice streams (BeatClock::GetClickStream,
// GetCountInStream) beside the wheels' tracks. Live playback and the
// offline render both build them here.
class PracticeTracks
{
public:
    // The click files shipped with the program, in the data folder's
    // "resource/clicks": accent, normal, count-in.
    static std::vector<std::string> ShippedPaths();

    // Tracks for the streams the started clock has, playing `samples`
    // through sounds (null: the program's sound system) at the level of the
    // plan's click (the count-in at full level when the click is off).
    void Build(const BeatClock& clock, const ClickSamples& samples, SoundSystem* sounds);
    // The wheels' tracks followed by these at their stream numbers, as
    // OnsetPlayer steps them.
    std::vector<WheelTrack*> With(const std::vector<WheelTrack*>& wheels) const;
    void StopAll();
    void Clear();

private:
    std::unique_ptr<WheelTrack> m_click;
    std::unique_ptr<WheelTrack> m_countIn;
    int m_clickStream = -1;
    int m_countInStream = -1;
};
