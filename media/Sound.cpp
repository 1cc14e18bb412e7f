// SPDX-License-Identifier: MIT
#include "Sound.h"

#include "IconSystem.h"
#include "SoundSystem.h"
#include "SystemHolder.h"

namespace {
// Holds one sound's texts and file paths, and trades the paths for indices into the shared sound
// and icon systems. Loading stores whatever index the system returns, and success is judged only
// by comparing it with kNotLoaded.
const int kNotLoaded = -1;
} // namespace

Sound::Sound()
{
    // Named with its class because virtual calls in a constructor or destructor do not reach
    // derived classes.
    Sound::Reset();
}

Sound::~Sound()
{
    Sound::Reset();
}

bool Sound::Reset()
{
    m_name.clear();
    m_description.clear();
    m_iconFile.clear();
    m_sampleFile.clear();
    // Only this object forgets the index; nothing is released in the sound system, where copies
    // may still use it.
    m_sampleIndex = kNotLoaded;
    m_iconIndex = kNotLoaded;
    return true;
}

bool Sound::Initialize()
{
    return true;
}

bool Sound::Shutdown()
{
    return Reset();
}

bool Sound::IsSampleLoaded() const
{
    return m_sampleIndex != kNotLoaded;
}

bool Sound::LoadSample()
{
    SystemHolder<SoundSystem>* holder = GetSoundSystemHolder();
    // Without a sound system the index keeps its value, so the answer then reflects an earlier
    // load.
    if (holder != nullptr && holder->m_instance != nullptr) {
        m_sampleIndex = holder->m_instance->LoadSample(m_sampleFile);
    }
    return IsSampleLoaded();
}

bool Sound::ReserveSample()
{
    SystemHolder<SoundSystem>* holder = GetSoundSystemHolder();
    if (holder != nullptr && holder->m_instance != nullptr) {
        m_sampleIndex = holder->m_instance->ReserveSample(m_sampleFile);
    }
    return IsSampleLoaded();
}

wxString Sound::SampleErrorText()
{
    SystemHolder<SoundSystem>* holder = GetSoundSystemHolder();
    if (holder == nullptr || holder->m_instance == nullptr) {
        return "there is no sound system";
    }
    return holder->m_instance->GetLoadErrorText();
}

bool Sound::IsIconLoaded() const
{
    return m_iconIndex != kNotLoaded;
}

bool Sound::LoadIcon()
{
    SystemHolder<IconSystem>* holder = GetIconSystemHolder();
    if (holder != nullptr && holder->m_instance != nullptr) {
        IconSystem& icons = *holder->m_instance;
        // The drawn icon is looked up by m_name, so the name must be set before this call.
        m_iconIndex = m_iconFile.empty() ? icons.LoadDrawnIcon(m_name) : icons.LoadIcon(m_iconFile);
    }
    return IsIconLoaded();
}
