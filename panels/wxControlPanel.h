// SPDX-License-Identifier: MIT
#pragma once

#include "TapTempo.h"

#include <wx/panel.h>

#include <functional>

class wxSlider;
class wxTextCtrl;

// The panel holding the playback controls. Its look comes from the XRC panel
// "control_panel". The tempo controls are its own: the slider (a beat
// period, its fast end on the right), the BPM field and Tap, which tell a
// tempo the user set to the tempo handler. Start, Stop and the other
// controls' events go up to the main frame.
class wxControlPanel : public wxPanel
{
public:
    // A tempo the user set, as a beat in milliseconds within the slider's
    // range; `settled` is false while the slider's thumb is still dragged
    // (the tempo plays, the edit is told once the thumb is let go).
    using TempoHandler = std::function<void(int milliseconds, bool settled)>;
    // The time of a tap in seconds, on a steady clock.
    using Clock = std::function<double()>;

    explicit wxControlPanel(wxWindow* parent);

    void SetTempoHandler(TempoHandler handler) { m_tempoEdited = std::move(handler); }
    // The clock taps are timed by; the steady clock unless set.
    void SetTapClock(Clock clock) { m_clock = std::move(clock); }

    // Shows a beat in the slider (at its nearest end when outside its range)
    // and in beats per minute (empty for a beat that cannot play). Not an
    // edit: the handler is not told.
    void ShowTempo(int milliseconds);
    // The beat shown last, by ShowTempo or by an edit.
    int GetShownTempo() const { return m_tempo; }
    // A tap, as a press of Tap: from the second tap of a run on, the tapped
    // beat is shown and told.
    void Tap();

private:
    wxSlider* TempoSlider() const;
    wxTextCtrl* BpmField() const;
    void OnTempoScroll(wxScrollEvent& event);
    void OnBpmEnter(wxCommandEvent& event);
    void OnBpmFocusLost(wxFocusEvent& event);
    // The tempo typed in the BPM field, taken (within the slider's range)
    // as one edit; a text that is no tempo gives way to the one shown.
    void ApplyBpmText(const wxString& text);
    void Edited(int milliseconds, bool settled);

    TapTempo m_tapTempo;
    Clock m_clock;
    TempoHandler m_tempoEdited;
    int m_tempo = 0;

    wxDECLARE_CLASS(wxControlPanel);
};
