// SPDX-License-Identifier: MIT
#include "PracticeCommands.h"

#include "RatioText.h"
#include "RhythmSession.h"
#include "wxPracticeDialog.h"
#include "wxSoundPalette.h"

#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

// Keeps one practice dialog and the session in step, in both directions. The menu command creates
// the dialog on first use; after that a changed control runs Apply, which hands the difference to
// the session, and session notifications run ShowSession, which writes the session's values back
// into the controls. A typed ratio is parsed first and reaches the session only when it is valid.
// The session's values win whenever the two differ after an edit.
PracticeCommands::PracticeCommands(wxFrame& frame, RhythmSession& session, const wxSoundPalette& palette)
    : m_frame(frame)
    , m_session(session)
    , m_palette(palette)
{
    m_frame.Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowDialog(); }, XRCID("option_menu_practice"));
    m_session.AddObserver(*this);
}

PracticeCommands::~PracticeCommands()
{
    m_session.RemoveObserver(*this);
    if (m_dialog != nullptr) {
        // Both handlers capture this object, and Destroy may delete the dialog only later, so they
        // are cleared first.
        m_dialog->SetChangeHandler(nullptr);
        m_dialog->SetRatioHandler(nullptr);
        m_dialog->Destroy();
    }
}

void PracticeCommands::ShowDialog()
{
    if (m_dialog == nullptr) {
        m_dialog = new wxPracticeDialog(&m_frame);
        m_dialog->SetChangeHandler([this] { Apply(); });
        m_dialog->SetRatioHandler([this](const wxString& text) { EnterRatio(text); });
        // Closing hides it: it opens again as it was left.
        m_dialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_dialog->Hide(); });
        // Needed once, for the new dialog. Later changes arrive through the observer methods, even
        // while the dialog is hidden.
        ShowSession();
    }
    m_dialog->Show();
    m_dialog->Raise();
}

void PracticeCommands::ShowSession()
{
    // The dialog does not exist until the command is first used, and notifications can come before
    // that.
    if (m_dialog != nullptr) {
        m_dialog->ShowSettings(m_session.GetPractice(), m_session.IsSameSpan(), m_session.GetWheelCount());
    }
}

void PracticeCommands::Apply()
{
    const PracticeSettings want = m_dialog->GetSettings();
    const PracticeSettings& has = m_session.GetPractice();
    // At most one group is sent per call, the first that differs in this order. ShowSession at the
    // end then resets every group to the session's values, so a second difference would not be
    // kept.
    if (want.m_countInBars != has.m_countInBars || want.m_countInBeats != has.m_countInBeats) {
        m_session.SetCountIn(want.m_countInBars, want.m_countInBeats);
    } else if (want.m_click != has.m_click) {
        m_session.SetClick(want.m_click);
    } else if (want.m_trainer != has.m_trainer || want.m_trainerFrom != has.m_trainerFrom ||
               want.m_trainerTo != has.m_trainerTo || want.m_trainerStep != has.m_trainerStep ||
               want.m_trainerEvery != has.m_trainerEvery) {
        // The tempos are held as whole hundredths of a BPM: 12050 means 120.5 BPM.
        m_session.SetTrainer(want.m_trainer, Tempo::FromHundredthsBpm(want.m_trainerFrom),
                             Tempo::FromHundredthsBpm(want.m_trainerTo), Tempo::FromHundredthsBpm(want.m_trainerStep),
                             want.m_trainerEvery);
    } else if (want.m_drill != has.m_drill || want.m_drillSounding != has.m_drillSounding ||
               want.m_drillSilent != has.m_drillSilent || want.m_drillWheels != has.m_drillWheels ||
               want.m_drillClick != has.m_drillClick) {
        m_session.SetDrill(want.m_drill, want.m_drillSounding, want.m_drillSilent, want.m_drillWheels,
                           want.m_drillClick);
    } else if (m_dialog->IsSameSpan() != m_session.IsSameSpan()) {
        m_session.SetSameSpan(m_dialog->IsSameSpan());
    }
    // A value the rhythm cannot keep was refused: the controls show what it has.
    ShowSession();
}

void PracticeCommands::EnterRatio(const wxString& text)
{
    std::vector<int> counts;
    std::string reason;
    if (!RatioText::Parse(std::string(text.utf8_str()), counts, reason)) {
        m_dialog->ShowRatioProblem("\"" + text + "\" is no ratio: " + wxString::FromUTF8(reason) + ".");
        return;
    }
    // An empty text clears the message left by an earlier wrong ratio.
    m_dialog->ShowRatioProblem(wxString());
    WheelSlot chosen;
    std::vector<WheelSlot> sounds;
    if (m_palette.GetSlot(wxSoundPalette::kChosen, chosen)) {
        // One copy of the chosen sound per wheel: two counts give two slots. With no sound chosen
        // the list stays empty.
        sounds.assign(counts.size(), chosen);
    }
    m_session.SetRatio(counts, sounds);
}

void PracticeCommands::PracticeChanged()
{
    ShowSession();
}

void PracticeCommands::WheelCountChanged()
{
    ShowSession();
}

void PracticeCommands::RhythmReplaced()
{
    ShowSession();
}
