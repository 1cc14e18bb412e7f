// SPDX-License-Identifier: MIT
#pragma once

#include "AudioOutputSettings.h"
#include "AudioPreferences.h"

#include <future>

struct SDL_Thread;
class AudioEngine;
class SoundSystem;

// AudioPreferences::Start on a thread of its own. Opening the output is
// mostly waiting (SDL starting its audio thread, the sound server opening
// the device), so start-up goes on with work that needs no sound while it
// runs.
//
// From construction until Join returns, the sound system and the audio
// engine belong to the thread: nothing else may use them, nor call SDL at
// all. Starting SDL's audio starts its event subsystem as well, and SDL's
// counts of started subsystems and its hints have no lock (the frame's
// AudioDeviceWatch, which starts the event subsystem too, comes after the
// join). The destructor joins a thread that was not joined, so a start-up
// that ends early never leaves it running. It is one of SDL's threads, so
// that SDL frees what it keeps for the thread (its error text) when the
// thread ends.
class AudioStartThread
{
public:
    AudioStartThread(SoundSystem& sounds, AudioEngine& engine, AudioOutputSettings remembered);
    ~AudioStartThread();

    AudioStartThread(const AudioStartThread&) = delete;
    AudioStartThread& operator=(const AudioStartThread&) = delete;

    // Waits for the start to end and answers what AudioPreferences::Start
    // answered (or throws what it threw). Once only.
    AudioPreferences::Outcome Join();

private:
    static int Run(void* task);
    void Wait();

    std::packaged_task<AudioPreferences::Outcome()> m_task;
    std::future<AudioPreferences::Outcome> m_outcome;
    SDL_Thread* m_thread = nullptr;
};
