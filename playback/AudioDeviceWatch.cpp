// SPDX-License-Identifier: MIT
#include "AudioDeviceWatch.h"

#include "AudioEngine.h"

wxDEFINE_EVENT(EVT_AUDIO_DEVICE_REMOVED, wxCommandEvent);

AudioDeviceWatch::AudioDeviceWatch(wxEvtHandler& handler, const AudioEngine& engine)
    : m_handler(&handler)
    , m_engine(&engine)
{
    // SDL's events are their own subsystem; without it nothing reaches a
    // watch. Its signal handlers would make the program deaf to kill.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        return;
    }
    m_started = true;
    // Only removals matter; arrivals would pile up in the unread queue.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_AddEventWatch(&AudioDeviceWatch::OnEvent, this);
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    if (!m_started) {
        return;
    }
    // Returns after a call in progress on SDL's thread has finished.
    SDL_DelEventWatch(&AudioDeviceWatch::OnEvent, this);
    DropQueuedEvents();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void AudioDeviceWatch::DropQueuedEvents()
{
    SDL_FlushEvent(SDL_AUDIODEVICEREMOVED);
}

int SDLCALL AudioDeviceWatch::OnEvent(void* self, SDL_Event* event)
{
    if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0) {
        const auto* watch = static_cast<AudioDeviceWatch*>(self);
        auto* removed = new wxCommandEvent(EVT_AUDIO_DEVICE_REMOVED);
        removed->SetInt(static_cast<int>(event->adevice.which));
        removed->SetExtraLong(static_cast<long>(watch->m_engine->GetOpenings()));
        // Safe from any thread: the handler sees it in the main loop.
        wxQueueEvent(watch->m_handler, removed);
    }
    return 0;
}
