// SPDX-License-Identifier: MIT
#pragma once

#include "TapTempo.h"
#include "Tempo.h"

#include <wx/panel.h>

#include <functional>

class wxSlider;
class wxTextCtrl;

// The panel holding the playback controls. Its look comes from the XRC panel
// "control_panel". The tempo controls are its own: the slider (a beat
// period in whole milliseconds, its fast end on the right), the BPM field (to
// a hundredth of a BPM, Tempo::kMinBpm to kMaxBpm) and Tap, which tell a
// tempo the user set to the tempo handler. Start, Stop and the other
// controls' events go up to the main frame.
class wxControlPanel : public wxPanel
{
public:
    // A tempo the user set: whole milliseconds from the slider, BPM from the
    // field and Tap; `settled` is false while the slider's thumb is still
    // dragged (the tempo plays, the edit is told once the thumb is let go).
    using TempoHandler = std::function<void(const Tempo& tempo, bool settled)>;
    // The time of a tap in seconds, on a steady clock.
    using Clock = std::function<double()>;

    explicit wxControlPanel(wxWindow* parent);

    void SetTempoHandler(TempoHandler handler) { m_tempoEdited = std::move(handler); }
    // The clock taps are timed by; the steady clock unless set.
    void SetTapClock(Clock clock) { m_clock = std::move(clock); }

    // Shows a tempo in the slider (at its nearest end when outside its
    // range) and in beats per minute (empty for a beat that cannot play).
    // Not an edit: the handler is not told.
    void ShowTempo(const Tempo& tempo);
    // The tempo shown last, by ShowTempo or by an edit.
    const Tempo& GetShownTempo() const { return m_tempo; }
    // The tempo `bpm` BPM faster (negative: slower), kept within the range
    // a user sets; one settled edit, as typed in the field.
    void StepBpm(int bpm);
    // A tap, as a press of Tap: from the second tap of a run on, the tapped
    // beat is shown and told.
    void Tap();

private:
    wxSlider* TempoSlider() const;
    wxTextCtrl* BpmField() const;
    void OnTempoScroll(wxScrollEvent& event);
    void OnBpmEnter(wxCommandEvent& event);
    void OnBpmFocusLost(wxFocusEvent& event);
    // The tempo typed in the BPM field, taken (within kMinBpm..kMaxBpm) as
    // one edit; a text that is no tempo gives way to the one shown.
    void ApplyBpmText(const wxString& text);
    void Edited(const Tempo& tempo, bool settled);

    TapTempo m_tapTempo;
    Clock m_clock;
    TempoHandler m_tempoEdited;
    Tempo m_tempo;

    wxDECLARE_CLASS(wxControlPanel);
};
