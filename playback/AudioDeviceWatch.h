// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>
#include <wx/event.h>

class AudioEngine;

// Sent to the watch's handler when SDL reports that a playback device has
// disappeared; GetInt() is SDL's id of the device, as AudioEngine::GetDeviceId
// answers it, and GetExtraLong() the engine's opening (AudioEngine::
// GetOpenings) at the moment SDL reported it: the event reaches the handler
// later, when SDL may have given that id to a device opened since.
wxDECLARE_EVENT(EVT_AUDIO_DEVICE_REMOVED, wxCommandEvent);

// Passes SDL's "audio device removed" events to a window, on its own thread.
// The toolkit runs the main loop and nothing reads SDL's event queue, so the
// watch is called by SDL itself, on whichever thread noticed the loss (its
// audio or hot-plug thread), and only queues an event for the handler: no
// timer and no polling while the program is idle.
class AudioDeviceWatch
{
public:
    // engine: the output whose openings the events are stamped with.
    AudioDeviceWatch(wxEvtHandler& handler, const AudioEngine& engine);
    ~AudioDeviceWatch();

    AudioDeviceWatch(const AudioDeviceWatch&) = delete;
    AudioDeviceWatch& operator=(const AudioDeviceWatch&) = delete;

    // Drops the events SDL kept in its own queue, which nobody else reads.
    static void DropQueuedEvents();

private:
    static int SDLCALL OnEvent(void* self, SDL_Event* event);

    wxEvtHandler* m_handler;
    const AudioEngine* m_engine;
    bool m_started = false;
};
