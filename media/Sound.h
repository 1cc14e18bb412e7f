// SPDX-License-Identifier: MIT
#pragma once

#include "LifecycleObject.h"

#include <wx/string.h>

#include <vector>

// One sound of the catalogue. Once loaded it is named everywhere by its
// sample index (in the sound system's table) and its icon index (in the icon
// store); -1 means not loaded. Copies refer to the same sample and icon.
class Sound : public LifecycleObject
{
public:
    Sound();
    Sound(const Sound&) = default;
    Sound(Sound&&) = default;
    Sound& operator=(const Sound&) = default;
    Sound& operator=(Sound&&) = default;
    ~Sound() override;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;

    virtual bool IsSampleLoaded() const;
    // Loads m_sampleFile through the one sound system; answers whether the
    // sound now has a sample index.
    virtual bool LoadSample();
    // The same, leaving the decoding for later (SoundSystem::ReserveSample):
    // a file that is not there, or is no sound, fails now all the same.
    bool ReserveSample();
    // Why the last sample load of the sound system failed.
    static wxString SampleErrorText();
    virtual bool IsIconLoaded() const;
    // Loads m_iconFile through the one icon store, or the icon drawn from
    // m_name when m_iconFile is empty; answers whether the sound now has an
    // icon index.
    virtual bool LoadIcon();

    wxString m_name;
    wxString m_description;
    wxString m_iconFile;   // full path
    wxString m_sampleFile; // full path
    // The General MIDI note of a sound the user added (35..81), kept in the
    // user's catalogue; -1: none. The shipped sounds have theirs in
    // gm-notes.xml.
    int m_gmNote = -1;
    int m_sampleIndex = -1;
    int m_iconIndex = -1;
};

// The sounds of one set in catalogue order, owned by value.
using SoundArray = std::vector<Sound>;
