// SPDX-License-Identifier: MIT
#include "SampleDecoding.h"

#include "SoundSystem.h"

#include <wx/app.h>
#include <wx/window.h>

SampleDecoding::SampleDecoding(wxWindow& window, SoundSystem& sounds, FailureHandler failed)
    : m_window(window)
    , m_sounds(sounds)
    , m_failed(std::move(failed))
{
    m_window.Bind(wxEVT_IDLE, &SampleDecoding::OnIdle, this);
    m_bound = true;
}

SampleDecoding::~SampleDecoding()
{
    Stop();
}

void SampleDecoding::AfterFirstPaintOf(wxWindow& window)
{
    StopWatchingPaint();
    m_firstPaint = &window;
    window.Bind(wxEVT_PAINT, &SampleDecoding::OnFirstPaint, this);
}

void SampleDecoding::OnFirstPaint(wxPaintEvent& event)
{
    // The window paints itself as ever.
    event.Skip();
    StopWatchingPaint();
    // Nothing else may be waking the idle loop now.
    wxWakeUpIdle();
}

void SampleDecoding::StopWatchingPaint()
{
    if (wxWindow* window = m_firstPaint.get()) {
        window->Unbind(wxEVT_PAINT, &SampleDecoding::OnFirstPaint, this);
    }
    m_firstPaint.Release();
}

void SampleDecoding::Stop()
{
    StopWatchingPaint();
    if (m_bound) {
        m_window.Unbind(wxEVT_IDLE, &SampleDecoding::OnIdle, this);
        m_bound = false;
    }
}

bool SampleDecoding::DecodeNext()
{
    const int index = m_sounds.DecodeReserved();
    if (index < 0) {
        m_done = true;
        return false;
    }
    if (!m_sounds.IsSampleDecoded(index)) {
        m_failures.push_back({index, m_sounds.GetErrorText()});
    }
    return true;
}

void SampleDecoding::Finish()
{
    while (DecodeNext()) {
    }
}

void SampleDecoding::OnIdle(wxIdleEvent& event)
{
    // The window's own idle work goes on as before.
    event.Skip();
    // Before the window is on the screen, and until the watched window has
    // painted, the first picture comes first.
    if (!m_window.IsShownOnScreen() || m_firstPaint) {
        return;
    }
    if (DecodeNext()) {
        event.RequestMore();
        return;
    }
    Stop();
    if (!m_failures.empty() && m_failed) {
        // The handler may close the window, and this with it.
        const std::vector<Failure> failures = m_failures;
        const FailureHandler failed = m_failed;
        failed(failures);
    }
}
