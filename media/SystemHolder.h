// SPDX-License-Identifier: MIT
#pragma once

// Owns the one instance of a media system for the whole run. The holders are
// made on first use by their accessors and live until the process ends.
template <class System>
class SystemHolder
{
public:
    virtual bool Clear()
    {
        m_instance = nullptr;
        return true;
    }

    // Specialised beside each concrete system (EngineSoundSystem.cpp,
    // IconSystem.cpp), where the accessors below live too.
    virtual bool Create();

    virtual bool Destroy()
    {
        delete m_instance;
        return Clear();
    }

    System* m_instance = nullptr;
};

class SoundSystem;
class IconSystem;

template <> bool SystemHolder<SoundSystem>::Create();
template <> bool SystemHolder<IconSystem>::Create();

SystemHolder<SoundSystem>* GetSoundSystemHolder();
SystemHolder<IconSystem>* GetIconSystemHolder();
