// SPDX-License-Identifier: MIT
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <vector>

class SoundSystem;

// Decodes the samples the sound system reserved at start-up once the window
// is on the screen: one sample per idle event, so that the first paint does
// not wait for them and the window answers while they decode. Whatever plays
// a sample before its turn decodes it on the spot (SoundSystem::Play), and
// Finish decodes the rest at once for a caller that must not wait on one.
//
// The samples that do not decode are told to the failure handler once the
// last one has been tried, in sample order.
class SampleDecoding
{
public:
    struct Failure
    {
        int sample;
        // The sound system's text for the error.
        wxString reason;
    };
    using FailureHandler = std::function<void(const std::vector<Failure>& failures)>;

    SampleDecoding(wxWindow& window, SoundSystem& sounds, FailureHandler failed);
    ~SampleDecoding();
    SampleDecoding(const SampleDecoding&) = delete;
    SampleDecoding& operator=(const SampleDecoding&) = delete;

    // Holds the decoding back until `window` has painted for the first time
    // (or is gone): shown is not yet painted, and the first picture the user
    // sees should not wait for a sample.
    void AfterFirstPaintOf(wxWindow& window);

    // Decodes every sample still waiting now.
    void Finish();
    // No sample waits any more (failures are still told on the next idle).
    bool IsDone() const { return m_done; }

private:
    void OnIdle(wxIdleEvent& event);
    void OnFirstPaint(wxPaintEvent& event);
    void StopWatchingPaint();
    // Decodes the next waiting sample; false when none was left.
    bool DecodeNext();
    void Stop();

    wxWindow& m_window;
    SoundSystem& m_sounds;
    FailureHandler m_failed;
    std::vector<Failure> m_failures;
    bool m_done = false;
    bool m_bound = false;
    wxWeakRef<wxWindow> m_firstPaint;
};
