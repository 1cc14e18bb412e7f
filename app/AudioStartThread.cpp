// SPDX-License-Identifier: MIT
#include "AudioStartThread.h"

#include <SDL.h>

#include <utility>

AudioStartThread::AudioStartThread(SoundSystem& sounds, AudioEngine& engine, AudioOutputSettings remembered)
    // The task keeps its own copy of the settings and hands its outcome (or
    // its exception) over through the future. The outcome's text is made on
    // the thread from strings of its own: a wxString here holds its own
    // characters (no shared count), and the converters it uses were made
    // when the toolkit started.
    : m_task([&sounds, &engine, remembered = std::move(remembered)] {
        return AudioPreferences::Start(sounds, engine, remembered);
    })
    , m_outcome(m_task.get_future())
{
    m_thread = SDL_CreateThread(&AudioStartThread::Run, "audio start", &m_task);
    if (m_thread == nullptr) {
        // No thread to be had: the start runs here, as it did before it had
        // a thread of its own.
        m_task();
    }
}

AudioStartThread::~AudioStartThread()
{
    Wait();
}

int AudioStartThread::Run(void* task)
{
    (*static_cast<std::packaged_task<AudioPreferences::Outcome()>*>(task))();
    return 0;
}

void AudioStartThread::Wait()
{
    if (m_thread != nullptr) {
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
}

AudioPreferences::Outcome AudioStartThread::Join()
{
    Wait();
    return m_outcome.get();
}
