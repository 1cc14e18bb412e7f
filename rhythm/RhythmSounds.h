// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "SoundSet.h"

#include <string>
#include <vector>

// Keeps a rhythm's sounds across changes of the sound sets. A rhythm file
// holds sample and icon numbers, which stay right for the shipped sets (they
// load first, always in the same order) but not for the sets the user added:
// removing or adding one moves the numbers of the ones after it. So a rhythm
// that uses a user set's sound is saved with the name of every sound it uses
// (Rhythm::m_soundNames, the "[sounds]" section of the extras block), and on
// opening each number whose sound is no longer the one named is mapped back
// to that sound by its set and name. Names are compared without the blanks
// and line breaks around them, which the sound catalogue does not keep: a
// sound saved as "Kit/ lead" is "lead" of "Kit" after a restart.
//
// A rhythm of shipped sounds only is saved without names, byte for byte as
// before the names existed.
class RhythmSounds
{
public:
    // A slot whose sound is no longer in the sets: wheel and slot counted
    // from 1, slots in the order they sound.
    struct LostSlot
    {
        int m_wheel = 0;
        int m_slot = 0;
        SoundName m_sound;
    };

    // sets: the sounds loaded now; restIcon: the icon number of a rest, which
    // a slot that lost its sound gets.
    RhythmSounds(const SoundSetArray& sets, int restIcon);

    // Fills rhythm.m_soundNames with the name of every sample number the
    // wheels use, when one of them belongs to a set the user added; clears
    // it otherwise.
    void Name(Rhythm& rhythm) const;

    // Maps the slots' sample numbers (and their icons) back to the sounds
    // named in rhythm.m_soundNames; a slot whose named sound is in no set now
    // becomes a rest and is answered. Numbers without a name stay as they
    // are.
    std::vector<LostSlot> Restore(Rhythm& rhythm) const;

    // For the user: which slots lost which sound, one a line ("Wheel 1, slot
    // 3: My Kit/Clap"); empty for none. Always valid UTF-8: the bytes of a
    // name that are not are written "\xFF" and the line ends "(not valid
    // UTF-8 text)".
    static std::string Describe(const std::vector<LostSlot>& lost);

private:
    // The loaded sound with that sample number, or null.
    const Sound* BySample(int sample, const SoundSet** set) const;
    // The loaded sound of that name, or null.
    const Sound* ByName(const SoundName& name) const;

    const SoundSetArray& m_sets;
    int m_restIcon;
};
