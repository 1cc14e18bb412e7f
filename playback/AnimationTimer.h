// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#ifndef __WXGTK__
#include <wx/timer.h>
#endif

// A periodic timer for the turning pictures. On GTK its ticks come straight
// from the main loop: a wxTimer's tick also makes the toolkit walk every
// window of the program with idle and update-UI events, and the wheels tick
// dozens of times a second while they play. Nothing the tick does needs that
// walk; whatever needs idle time asks for it (wxWakeUpIdle).
class AnimationTimer
{
public:
    explicit AnimationTimer(std::function<void()> onTick);
    ~AnimationTimer();

    AnimationTimer(const AnimationTimer&) = delete;
    AnimationTimer& operator=(const AnimationTimer&) = delete;

    // Ticks every periodMs from now on, until Stop; running already, it
    // starts over with the new period. It may be called from a tick.
    void Start(int periodMs);
    void Stop();
    bool IsRunning() const;

private:
    std::function<void()> m_onTick;
#ifdef __WXGTK__
    static int OnSource(void* self);
    unsigned m_source = 0;
#else
    wxTimer m_timer;
#endif
};
