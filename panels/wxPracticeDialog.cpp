// SPDX-License-Identifier: MIT
#include "wxPracticeDialog.h"

#include "Tempo.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>

namespace {

// Moves practice settings between a PracticeSettings value and the dialog's controls. ShowSettings
// fills the controls and GetSettings reads them back, while OnControl passes a user's change on to
// the owner through m_changed. The ratio text goes its own way, through m_ratioEntered, and is not
// part of the settings. A null m_countIn is the sign that the layout did not load.
template <typename Control> Control* Find(wxWindow& dialog, const char* name)
{
    return wxDynamicCast(dialog.FindWindow(XRCID(name)), Control);
}

// Settings hold tempos as whole hundredths and the spin boxes show BPM: 9050 becomes 90.5.
double Bpm(int hundredths)
{
    return hundredths / static_cast<double>(Tempo::kHundredths);
}

// Rounds instead of cutting off, because a decimal such as 0.29 times 100 comes out just below 29
// in binary and would otherwise be stored as 28.
int Hundredths(double bpm)
{
    return static_cast<int>(std::lround(bpm * Tempo::kHundredths));
}

} // namespace

wxPracticeDialog::wxPracticeDialog(wxWindow* parent)
{
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "practice_dialog")) {
        Create(parent, wxID_ANY, "Practice");
        // Leaves before any control is looked up or any event bound, so OnControl cannot run on a
        // dialog without its layout.
        return;
    }
    m_countIn = Find<wxChoice>(*this, "practice_countin");
    m_countInBeats = Find<wxChoice>(*this, "practice_countin_beats");
    m_click = Find<wxChoice>(*this, "practice_click");
    m_trainer = Find<wxCheckBox>(*this, "practice_trainer");
    m_trainerFrom = Find<wxSpinCtrlDouble>(*this, "practice_trainer_from");
    m_trainerTo = Find<wxSpinCtrlDouble>(*this, "practice_trainer_to");
    m_trainerStep = Find<wxSpinCtrlDouble>(*this, "practice_trainer_step");
    m_trainerEvery = Find<wxSpinCtrl>(*this, "practice_trainer_every");
    m_drill = Find<wxCheckBox>(*this, "practice_drill");
    m_drillSounding = Find<wxSpinCtrl>(*this, "practice_drill_sounding");
    m_drillSilent = Find<wxSpinCtrl>(*this, "practice_drill_silent");
    m_drillClick = Find<wxCheckBox>(*this, "practice_drill_click");
    for (int wheel = 0; wheel < kMaxShownWheelCount; ++wheel) {
        // The layout counts wheels from 1 and the code from 0: wheel 0 is
        // "practice_drill_wheel_1".
        m_drillWheels[wheel] =
            Find<wxCheckBox>(*this, wxString::Format("practice_drill_wheel_%d", wheel + 1).utf8_str());
    }
    m_ratio = Find<wxTextCtrl>(*this, "practice_ratio");
    m_sameSpan = Find<wxCheckBox>(*this, "practice_same_span");
    m_ratioProblem = Find<wxStaticText>(*this, "practice_ratio_problem");
    // Any of the rhythm's controls is one change of the owner's; a spin
    // box tells as its value changes, by arrow, key or typing.
    Bind(wxEVT_CHOICE, &wxPracticeDialog::OnControl, this);
    Bind(wxEVT_CHECKBOX, &wxPracticeDialog::OnControl, this);
    Bind(wxEVT_SPINCTRL, &wxPracticeDialog::OnControl, this);
    // wxSpinCtrlDouble sends an event type of its own, so the tempo boxes need this as well as the
    // line above.
    Bind(wxEVT_SPINCTRLDOUBLE, &wxPracticeDialog::OnControl, this);
    // Typing alone reports nothing; the text is handed over when the user presses Enter or the set
    // button, and the owner judges it.
    const auto enterRatio = [this](wxCommandEvent&) {
        if (m_ratioEntered && m_ratio != nullptr) {
            m_ratioEntered(m_ratio->GetValue());
        }
    };
    Bind(wxEVT_TEXT_ENTER, enterRatio, XRCID("practice_ratio"));
    Bind(wxEVT_BUTTON, enterRatio, XRCID("practice_ratio_set"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    // Makes Esc act as the close button, which the dialog would otherwise not connect with that
    // key.
    SetEscapeId(wxID_CLOSE);
    GetSizer()->SetSizeHints(this);
}

void wxPracticeDialog::ShowSettings(const PracticeSettings& settings, bool sameSpan, int wheelCount)
{
    if (m_countIn == nullptr) {
        return;
    }
    // While this is set OnControl ignores events, so filling the controls is never reported as a
    // user's change.
    m_showing = true;
    // Stored before EnableGroups runs, which uses it to decide which wheel boxes can be ticked.
    m_wheelCount = wheelCount;
    // The position in the choice is the stored number itself, here and in GetSettings, so
    // reordering the layout's entries would change what a setting means.
    m_countIn->SetSelection(settings.m_countInBars);
    m_countInBeats->SetSelection(settings.m_countInBeats);
    m_click->SetSelection(static_cast<int>(settings.m_click));
    m_trainer->SetValue(settings.m_trainer);
    m_trainerFrom->SetValue(Bpm(settings.m_trainerFrom));
    m_trainerTo->SetValue(Bpm(settings.m_trainerTo));
    m_trainerStep->SetValue(Bpm(settings.m_trainerStep));
    m_trainerEvery->SetValue(settings.m_trainerEvery);
    m_drill->SetValue(settings.m_drill);
    m_drillSounding->SetValue(settings.m_drillSounding);
    m_drillSilent->SetValue(settings.m_drillSilent);
    m_drillClick->SetValue(settings.m_drillClick);
    for (int wheel = 0; wheel < kMaxShownWheelCount; ++wheel) {
        const auto& picked = settings.m_drillWheels;
        // The list holds wheel numbers from 0, and an empty list leaves every box unticked.
        m_drillWheels[wheel]->SetValue(std::find(picked.begin(), picked.end(), wheel) != picked.end());
    }
    m_sameSpan->SetValue(sameSpan);
    EnableGroups();
    m_showing = false;
}

// Reads values whether or not their group is enabled, so switching the trainer or drill off loses
// none of its numbers. Without the layout it answers default settings.
PracticeSettings wxPracticeDialog::GetSettings() const
{
    PracticeSettings settings;
    if (m_countIn == nullptr) {
        return settings;
    }
    settings.m_countInBars = m_countIn->GetSelection();
    settings.m_countInBeats = m_countInBeats->GetSelection();
    settings.m_click = static_cast<ClickLevel>(m_click->GetSelection());
    settings.m_trainer = m_trainer->GetValue();
    settings.m_trainerFrom = Hundredths(m_trainerFrom->GetValue());
    settings.m_trainerTo = Hundredths(m_trainerTo->GetValue());
    settings.m_trainerStep = Hundredths(m_trainerStep->GetValue());
    settings.m_trainerEvery = m_trainerEvery->GetValue();
    settings.m_drill = m_drill->GetValue();
    settings.m_drillSounding = m_drillSounding->GetValue();
    settings.m_drillSilent = m_drillSilent->GetValue();
    settings.m_drillClick = m_drillClick->GetValue();
    // Boxes past the shown wheels are passed over, even if one is still ticked.
    for (int wheel = 0; wheel < m_wheelCount && wheel < kMaxShownWheelCount; ++wheel) {
        if (m_drillWheels[wheel]->GetValue()) {
            settings.m_drillWheels.push_back(wheel);
        }
    }
    // Every shown wheel ticked is the same as none: the drill silences all.
    if (static_cast<int>(settings.m_drillWheels.size()) == m_wheelCount) {
        // With three wheels, ticks on the first and third give {0, 2}, while ticks on all three
        // give an empty list.
        settings.m_drillWheels.clear();
    }
    return settings;
}

bool wxPracticeDialog::IsSameSpan() const
{
    return m_sameSpan != nullptr && m_sameSpan->GetValue();
}

void wxPracticeDialog::ShowRatioProblem(const wxString& problem)
{
    if (m_ratioProblem != nullptr) {
        // Set afresh each time, since Wrap puts line breaks into the label it finds.
        m_ratioProblem->SetLabel(problem);
        // The reason may be longer than the dialog was laid out for.
        m_ratioProblem->Wrap(GetClientSize().GetWidth() - 16);
        // Refits the dialog and its minimum size to the label's new height.
        GetSizer()->SetSizeHints(this);
        Layout();
    }
}

wxString wxPracticeDialog::GetRatioProblem() const
{
    // The text comes back as shown, including line breaks added by Wrap.
    return m_ratioProblem != nullptr ? m_ratioProblem->GetLabel() : wxString();
}

void wxPracticeDialog::OnControl(wxEvent& event)
{
    event.Skip();
    if (m_showing) {
        return;
    }
    // Done before the owner is told, so the groups already match the new state if the callback
    // looks at the dialog.
    EnableGroups();
    if (m_changed) {
        m_changed();
    }
}

// Uses the controls without testing them: ShowSettings has checked for the layout first, and
// OnControl is bound only once it has loaded.
void wxPracticeDialog::EnableGroups()
{
    // A group that is off keeps its values but does not offer them.
    m_countInBeats->Enable(m_countIn->GetSelection() > 0);
    // The casts give the list one element type, as the controls are of different classes.
    for (wxWindow* control : {static_cast<wxWindow*>(m_trainerFrom), static_cast<wxWindow*>(m_trainerTo),
                              static_cast<wxWindow*>(m_trainerStep), static_cast<wxWindow*>(m_trainerEvery)}) {
        control->Enable(m_trainer->GetValue());
    }
    for (wxWindow* control : {static_cast<wxWindow*>(m_drillSounding), static_cast<wxWindow*>(m_drillSilent),
                              static_cast<wxWindow*>(m_drillClick)}) {
        control->Enable(m_drill->GetValue());
    }
    for (int wheel = 0; wheel < kMaxShownWheelCount; ++wheel) {
        // With two wheels shown, the first two boxes follow the drill's switch and the rest stay
        // disabled.
        m_drillWheels[wheel]->Enable(m_drill->GetValue() && wheel < m_wheelCount);
    }
}
