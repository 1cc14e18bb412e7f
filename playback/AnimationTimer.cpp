// SPDX-License-Identifier: MIT
#include "AnimationTimer.h"

#ifdef __WXGTK__
#include <glib.h>
#endif

#include <algorithm>

// Runs the callback periodically, from a GLib timeout source on GTK and from a wxTimer elsewhere.
// On GTK, m_source holds the source's id while it runs and 0 otherwise, and Start, Stop and
// OnSource keep to that.
AnimationTimer::AnimationTimer(std::function<void()> onTick)
    : m_onTick(std::move(onTick))
{
#ifndef __WXGTK__
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_onTick(); });
#endif
}

AnimationTimer::~AnimationTimer()
{
    Stop();
}

#ifdef __WXGTK__

void AnimationTimer::Start(int periodMs)
{
    // Removes a source still running, which would otherwise go on ticking beside the new one.
    Stop();
    m_source = g_timeout_add(static_cast<guint>(std::max(periodMs, 1)), &AnimationTimer::OnSource, this);
}

void AnimationTimer::Stop()
{
    if (m_source != 0) {
        g_source_remove(m_source);
        m_source = 0;
    }
}

bool AnimationTimer::IsRunning() const
{
    return m_source != 0;
}

int AnimationTimer::OnSource(void* self)
{
    auto* timer = static_cast<AnimationTimer*>(self);
    // Noted before the tick, because the callback may call Stop or Start and so change m_source.
    const unsigned source = timer->m_source;
    timer->m_onTick();
    // Stopped or started again by the tick: this source is gone already.
    return timer->m_source == source ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

#else

void AnimationTimer::Start(int periodMs)
{
    m_timer.Start(std::max(periodMs, 1), wxTIMER_CONTINUOUS);
}

void AnimationTimer::Stop()
{
    m_timer.Stop();
}

bool AnimationTimer::IsRunning() const
{
    return m_timer.IsRunning();
}

#endif
