// SPDX-License-Identifier: MIT
#pragma once

#include "LifecycleObject.h"
#include "Sound.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// One sound set: the sounds the palette shows together under one name.
class SoundSet : public LifecycleObject
{
public:
    SoundSet();
    explicit SoundSet(const wxString& name);
    SoundSet(const SoundSet&) = default;
    SoundSet(SoundSet&&) = default;
    SoundSet& operator=(const SoundSet&) = default;
    SoundSet& operator=(SoundSet&&) = default;
    ~SoundSet() override;

    // Leaves m_sounds as it is.
    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;

    // Load what is not loaded yet, in order. After the first failure the
    // remaining sounds are not attempted; the answer is false then, and the
    // sounds loaded before keep their indices.
    virtual bool LoadSamples();
    // LoadSamples with the decoding left for later (Sound::ReserveSample).
    bool ReserveSamples();
    virtual bool LoadIcons();

    // For a set the user added, where one bad file must not cost the rest:
    // tries every sample, leaves out the sounds whose sample did not load
    // and answers them, "<sound>: <file>: <reason>" each, in set order. The
    // sounds kept get their icon, a drawn one when their picture does not
    // load.
    wxArrayString LoadWhatLoads();

    wxString m_name;
    SoundArray m_sounds;
    // Added by the user (kept in the user's catalogue), not shipped.
    bool m_userSet = false;
};

// The catalogue: every set in document order, owned by value.
using SoundSetArray = std::vector<SoundSet>;
