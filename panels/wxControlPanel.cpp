// SPDX-License-Identifier: MIT
#include "wxControlPanel.h"

#include <wx/button.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

wxIMPLEMENT_CLASS(wxControlPanel, wxPanel);

namespace {

#ifdef __WXGTK__
// The tempo slider is a beat period shown inverted, so that its right end is
// the fastest. GTK's scale moves an inverted range's value up on Up and Page
// Up, which would make those keys slower, and it acts on them before any
// handler of ours on the slider's outer widget: the scale itself is given
// this handler, which runs before its own key bindings.
gboolean OnScaleKey(GtkWidget*, GdkEventKey* key, gpointer data)
{
    auto* slider = static_cast<wxSlider*>(data);
    int change = 0;
    switch (key->keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        change = -slider->GetLineSize();
        break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        change = slider->GetLineSize();
        break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        change = -slider->GetPageSize();
        break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        change = slider->GetPageSize();
        break;
    default:
        return FALSE;
    }
    const int value = std::clamp(slider->GetValue() + change, slider->GetMin(), slider->GetMax());
    slider->SetValue(value);
    wxScrollEvent event(change < 0 ? wxEVT_SCROLL_LINEUP : wxEVT_SCROLL_LINEDOWN, slider->GetId(), value,
                        wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->HandleWindowEvent(event);
    return TRUE;
}

void ConnectScaleKeys(GtkWidget* widget, gpointer slider)
{
    if (GTK_IS_RANGE(widget)) {
        g_signal_connect(widget, "key-press-event", G_CALLBACK(OnScaleKey), slider);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), ConnectScaleKeys, slider);
    }
}
#endif

// Every key that moves the tempo slider towards its fast end makes the beat
// shorter.
void MakeKeysFaster(wxSlider* slider)
{
#ifdef __WXGTK__
    if (slider != nullptr && slider->HasFlag(wxSL_INVERSE)) {
        ConnectScaleKeys(GTK_WIDGET(slider->GetHandle()), slider);
    }
#else
    (void)slider;
#endif
}

// A BPM within the range a user sets.
Tempo InUserRange(const Tempo& tempo)
{
    return Tempo::FromHundredthsBpm(std::clamp(tempo.GetHundredthsBpm(), Tempo::kMinBpm * Tempo::kHundredths,
                                               Tempo::kMaxBpm * Tempo::kHundredths));
}

double SteadySeconds()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

} // namespace

wxControlPanel::wxControlPanel(wxWindow* parent)
    : m_clock(SteadySeconds)
{
    wxXmlResource::Get()->LoadPanel(this, parent, "control_panel");
    MakeKeysFaster(TempoSlider());
    if (wxSlider* slider = TempoSlider()) {
        m_tempo = Tempo::FromMilliseconds(slider->GetValue());
        // Every kind of scroll: keys, clicks beside the thumb, the thumb.
        const wxEventTypeTag<wxScrollEvent> types[] = {
            wxEVT_SCROLL_TOP,        wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
            wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
            wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
        for (const auto& type : types) {
            Bind(type, &wxControlPanel::OnTempoScroll, this, slider->GetId());
        }
    }
    if (wxTextCtrl* bpm = BpmField()) {
        Bind(wxEVT_TEXT_ENTER, &wxControlPanel::OnBpmEnter, this, bpm->GetId());
        // Focus events do not travel up to the panel.
        bpm->Bind(wxEVT_KILL_FOCUS, &wxControlPanel::OnBpmFocusLost, this);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Tap(); }, XRCID("sound_tap_button"));
}

wxSlider* wxControlPanel::TempoSlider() const
{
    return wxDynamicCast(FindWindow(XRCID("sound_tempo_slider")), wxSlider);
}

wxTextCtrl* wxControlPanel::BpmField() const
{
    return wxDynamicCast(FindWindow(XRCID("sound_bpm_text")), wxTextCtrl);
}

void wxControlPanel::ShowTempo(const Tempo& tempo)
{
    m_tempo = tempo;
    wxSlider* slider = TempoSlider();
    if (slider != nullptr) {
        // A beat that cannot play (0 ms) puts it at its fast end, as before.
        const int milliseconds = std::clamp(tempo.GetMilliseconds(), slider->GetMin(), slider->GetMax());
        if (slider->GetValue() != milliseconds) {
            slider->SetValue(milliseconds);
        }
    }
    if (wxTextCtrl* bpm = BpmField()) {
        // A beat that cannot play has no beats per minute.
        bpm->ChangeValue(tempo.IsPlayable() ? wxString::FromUTF8(tempo.FormatBpm()) : wxString());
        // What the field shows now is the tempo, not something typed.
        bpm->DiscardEdits();
    }
}

void wxControlPanel::Edited(const Tempo& tempo, bool settled)
{
    ShowTempo(tempo);
    if (m_tempoEdited) {
        m_tempoEdited(tempo, settled);
    }
}

void wxControlPanel::OnTempoScroll(wxScrollEvent& event)
{
    wxSlider* slider = TempoSlider();
    if (slider == nullptr) {
        return;
    }
    // A drag is one edit, told when the thumb is let go; a key or a click
    // beside the thumb is one at once.
    Edited(Tempo::FromMilliseconds(slider->GetValue()), event.GetEventType() != wxEVT_SCROLL_THUMBTRACK);
}

void wxControlPanel::OnBpmEnter(wxCommandEvent& event)
{
    ApplyBpmText(event.GetString());
}

void wxControlPanel::OnBpmFocusLost(wxFocusEvent& event)
{
    event.Skip();
    // Left by Tab or a click elsewhere: what was typed is taken as Enter
    // takes it, so the field never keeps a tempo that does not play. A
    // field passed through untouched keeps the tempo it shows rounded.
    wxTextCtrl* bpm = BpmField();
    const wxWindow* top = wxGetTopLevelParent(this);
    if (bpm != nullptr && bpm->IsModified() && !IsBeingDeleted() && !(top != nullptr && top->IsBeingDeleted())) {
        ApplyBpmText(bpm->GetValue());
    }
}

void wxControlPanel::ApplyBpmText(const wxString& text)
{
    // A comma is a decimal point too, whatever the desktop's language.
    wxString typed = text;
    typed.Trim(true).Trim(false).Replace(",", ".");
    Tempo tempo;
    if (!Tempo::ParseBpm(typed.ToStdString(), tempo)) {
        // Not a tempo: the field shows the one that plays.
        ShowTempo(m_tempo);
        return;
    }
    // The tempo shown, typed again (or left as shown), is no edit: a beat
    // of whole milliseconds stays one.
    if (m_tempo.IsPlayable() && tempo.FormatBpm() == m_tempo.FormatBpm()) {
        ShowTempo(m_tempo);
        return;
    }
    Edited(InUserRange(tempo), true);
}

void wxControlPanel::StepBpm(int bpm)
{
    if (!m_tempo.IsPlayable()) {
        return;
    }
    const Tempo stepped = InUserRange(Tempo::FromHundredthsBpm(
        std::max(m_tempo.GetHundredthsBpm() + bpm * Tempo::kHundredths, Tempo::kHundredths)));
    if (stepped != m_tempo) {
        Edited(stepped, true);
    }
}

void wxControlPanel::Tap()
{
    const Tempo tempo = m_tapTempo.Tap(m_clock());
    if (tempo.IsPlayable()) {
        Edited(InUserRange(tempo), true);
    }
}
