#include "SoundSet.h"

namespace {

// Shared by samples and icons: stop trying after the first failure.
bool LoadEach(SoundArray& sounds, bool (Sound::*isLoaded)() const, bool (Sound::*load)())
{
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
