// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "SoundSet.h"

#include <vector>

// What a rhythm is read from and given back to besides the wheel panels: the
// window that holds the wheels (the main frame) answers for the wheel count
// and the tempo. The frame's own operations of these names implement it, so
// the file code needs nothing from the application folder.
class RhythmHost
{
public:
    virtual ~RhythmHost() = default;

    // Adds or removes wheels at the end; false, changing nothing, for a count
    // it does not accept.
    virtual bool SetWheelCount(const int& count) = 0;
    virtual int GetWheelCount() = 0;
    // The beat period in milliseconds.
    virtual bool SetTempo(const int& milliseconds) = 0;
    virtual int GetTempo() = 0;

    // The most wheels the host shows; a rhythm may hold more (a file up to
    // kMaxWheelCount).
    virtual int GetMaxShownWheels() { return kMaxWheelCount; }
    // The wheels of a rhythm after those the host shows, kept as they were
    // read so that saving writes them back unchanged; neither shown nor
    // played. A host that shows every wheel keeps none.
    virtual void SetUnshownWheels(std::vector<WheelRhythm> wheels) { (void)wheels; }
    virtual std::vector<WheelRhythm> GetUnshownWheels() { return {}; }

    // The sound sets loaded, which the rhythm's sample numbers refer to, so
    // that files keep their sounds by name (RhythmSounds); null when the
    // host has none, and files go by number alone.
    virtual const SoundSetArray* GetSoundSets() { return nullptr; }
    // The icon number of a rest.
    virtual int GetRestIcon() { return 0; }
};
