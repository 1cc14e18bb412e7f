// SPDX-License-Identifier: MIT
#include "SoundSet.h"

#include "IconSystem.h"
#include "SystemHolder.h"

namespace {

// Shared by samples and icons: stop trying after the first failure.
bool LoadEach(SoundArray& sounds, bool (Sound::*isLoaded)() const, bool (Sound::*load)())
{
    // An empty set, or one with everything loaded, answers true. After a failure the loop runs on
    // without calling load again: if the second of three sounds fails, the third is not tried.
    bool ok = true;
    for (Sound& sound : sounds) {
        if ((sound.*isLoaded)()) {
            continue;
        }
        if (ok) {
            ok = (sound.*load)();
        }
    }
    return ok;
}

} // namespace

SoundSet::SoundSet()
{
    SoundSet::Reset();
}

SoundSet::SoundSet(const wxString& name)
    : m_name(name)
{
    SoundSet::Reset();
}

SoundSet::~SoundSet()
{
    // Shutdown only calls Reset, which changes nothing, so destroying one copy of a set frees no
    // sample here.
    SoundSet::Shutdown();
}

bool SoundSet::Reset()
{
    return true;
}

bool SoundSet::Initialize()
{
    return true;
}

bool SoundSet::Shutdown()
{
    return Reset();
}

bool SoundSet::LoadSamples()
{
    return LoadEach(m_sounds, &Sound::IsSampleLoaded, &Sound::LoadSample);
}

bool SoundSet::LoadIcons()
{
    return LoadEach(m_sounds, &Sound::IsIconLoaded, &Sound::LoadIcon);
}

bool SoundSet::ReserveSamples()
{
    return LoadEach(m_sounds, &Sound::IsSampleLoaded, &Sound::ReserveSample);
}

wxArrayString SoundSet::LoadWhatLoads()
{
    wxArrayString failures;
    SoundArray kept;
    for (Sound& sound : m_sounds) {
        if (!sound.IsSampleLoaded() && !sound.LoadSample()) {
            // The audio layer's text names the file and the reason.
            failures.Add(sound.m_name + ": " + Sound::SampleErrorText());
            continue;
        }
        if (!sound.IsIconLoaded() && !sound.LoadIcon() && !sound.m_iconFile.empty()) {
            // A bad picture does not cost the sound. With the path cleared, the second LoadIcon
            // works without the file, and UserSoundSets::Add, which copies the path afterwards,
            // does not store the bad one.
            sound.m_iconFile.clear();
            sound.LoadIcon();
        }
        kept.push_back(sound);
    }
    m_sounds.swap(kept);
    return failures;
}
