// SPDX-License-Identifier: MIT
#pragma once

#include "AudioEngine.h"

#include <SDL.h>

#include <string>

// SDL's dummy and disk drivers open whatever name they are given; this engine
// refuses a device whose name begins with "Unplugged" the way SDL does for a
// device that is not there, setting SDL's error on the thread that opens.
class UnpluggedDevices : public AudioEngine
{
protected:
    SDL_AudioDeviceID OpenSdlDevice(const char* name, const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained) override
    {
        if (name != nullptr && std::string(name).rfind("Unplugged", 0) == 0) {
            SDL_SetError("No such device");
            return 0;
        }
        return AudioEngine::OpenSdlDevice(name, wanted, obtained);
    }
};
