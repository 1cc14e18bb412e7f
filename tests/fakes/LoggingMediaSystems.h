// SPDX-License-Identifier: MIT
#pragma once

#include "EngineSoundSystem.h"
#include "IconSystem.h"

#include <string>
#include <vector>

// The real sound system and icon store, writing their start and their end
// into one shared log, so a test sees what start-up and shutdown did to them
// and in which order.
using MediaLog = std::vector<std::string>;

class LoggingSoundSystem : public EngineSoundSystem
{
public:
    explicit LoggingSoundSystem(MediaLog& log) : m_log(log) {}
    ~LoggingSoundSystem() override { m_log.push_back("sound system deleted"); }

    bool Initialize() override
    {
        m_log.push_back("sound system initialized");
        return EngineSoundSystem::Initialize();
    }

private:
    MediaLog& m_log;
};

class LoggingIconSystem : public IconSystem
{
public:
    explicit LoggingIconSystem(MediaLog& log) : m_log(log) {}
    ~LoggingIconSystem() override { m_log.push_back("icon system deleted"); }

    bool Initialize() override
    {
        m_log.push_back("icon system initialized");
        return IconSystem::Initialize();
    }

private:
    MediaLog& m_log;
};
