#include "AudioStartThread.h"

#include <utility>

AudioStartThread::AudioStartThread(SoundSystem& sounds, AudioEngine& engine, AudioOutputSettings remembered)
{
    // The task keeps its own copy of the settings and hands its outcome (or
    // its exception) over through the future. The outcome's text is made on
    // the thread from strings of its own: a wxString here holds its own
    // characters (no shared count), and the converters it uses were made
    // when the toolkit started.
    std::packaged_task<AudioPreferences::Outcome()> start(
        [&sounds, &engine, remembered = std::move(remembered)] {
            return AudioPreferences::Start(sounds, engine, remembered);
        });
    m_outcome = start.get_future();
    m_thread = std::thread(std::move(start));
}

AudioStartThread::~AudioStartThread()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

AudioPreferences::Outcome AudioStartThread::Join()
{
    m_thread.join();
    return m_outcome.get();
}
