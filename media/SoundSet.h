#pragma once

#include "LifecycleObject.h"
#include "Sound.h"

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
    virtual bool LoadIcons();

    wxString m_name;
    SoundArray m_sounds;
};

// The catalogue: every set in document order, owned by value.
using SoundSetArray = std::vector<SoundSet>;
