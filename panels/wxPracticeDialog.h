// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"

#include <wx/dialog.h>

#include <functional>

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxStaticText;
class wxTextCtrl;

// The practice aids of the rhythm (count-in, guide click, tempo trainer, gap
// drill), the ratio entry and the same-span choice, loaded from the layout
// "practice_dialog". A view only: it shows what it is given and tells the
// owner of every change the user makes; the owner makes the edit and shows
// the rhythm's settings back. It stays open beside the wheels.
class wxPracticeDialog : public wxDialog
{
public:
    using Changed = std::function<void()>;
    using RatioEntered = std::function<void(const wxString& text)>;

    explicit wxPracticeDialog(wxWindow* parent);

    // Shows the settings; wheelCount: the shown wheels the drill can pick.
    void ShowSettings(const PracticeSettings& settings, bool sameSpan, int wheelCount);
    // The settings as the controls hold them; the drill's wheels empty when
    // none or all of the shown ones are ticked.
    PracticeSettings GetSettings() const;
    bool IsSameSpan() const;

    // Any control of the practice aids or the same-span box changed.
    void SetChangeHandler(Changed handler) { m_changed = std::move(handler); }
    // Enter in the ratio field or its button.
    void SetRatioHandler(RatioEntered handler) { m_ratioEntered = std::move(handler); }
    // Why the ratio was refused; "" clears it.
    void ShowRatioProblem(const wxString& problem);
    wxString GetRatioProblem() const;

private:
    void OnControl(wxEvent& event);
    void EnableGroups();

    wxChoice* m_countIn = nullptr;
    wxChoice* m_countInBeats = nullptr;
    wxChoice* m_click = nullptr;
    wxCheckBox* m_trainer = nullptr;
    wxSpinCtrlDouble* m_trainerFrom = nullptr;
    wxSpinCtrlDouble* m_trainerTo = nullptr;
    wxSpinCtrlDouble* m_trainerStep = nullptr;
    wxSpinCtrl* m_trainerEvery = nullptr;
    wxCheckBox* m_drill = nullptr;
    wxSpinCtrl* m_drillSounding = nullptr;
    wxSpinCtrl* m_drillSilent = nullptr;
    wxCheckBox* m_drillWheels[kMaxShownWheelCount] = {};
    wxCheckBox* m_drillClick = nullptr;
    wxTextCtrl* m_ratio = nullptr;
    wxCheckBox* m_sameSpan = nullptr;
    wxStaticText* m_ratioProblem = nullptr;
    int m_wheelCount = 1;
    // Set while the controls are being shown, so that showing is no change.
    bool m_showing = false;
    Changed m_changed;
    RatioEntered m_ratioEntered;
};
