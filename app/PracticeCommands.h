// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"

#include <functional>

class RhythmSession;
class wxFrame;
class wxPracticeDialog;
class wxSoundPalette;
class wxString;

// Options > Practice: the practice dialog beside the wheels. Each change
// the user makes there is one session edit (count-in, click, trainer, drill,
// same span); a ratio typed there sets the wheels (RhythmSession::SetRatio)
// or is refused with the reason. The dialog follows the session as it
// changes (undo, open, new, wheel count).
class PracticeCommands : public SessionObserver
{
public:
    // palette: the chosen sound goes on the wheels a ratio finds empty.
    PracticeCommands(wxFrame& frame, RhythmSession& session, const wxSoundPalette& palette);
    ~PracticeCommands() override;
    PracticeCommands(const PracticeCommands&) = delete;
    PracticeCommands& operator=(const PracticeCommands&) = delete;

    // Opens the dialog (made the first time), or brings it to the front.
    void ShowDialog();
    // Null until first shown.
    wxPracticeDialog* GetDialog() const { return m_dialog; }

    void PracticeChanged() override;
    void WheelCountChanged() override;
    void RhythmReplaced() override;

private:
    void ShowSession();
    // The dialog's settings into the session, one edit per group changed.
    void Apply();
    void EnterRatio(const wxString& text);

    wxFrame& m_frame;
    RhythmSession& m_session;
    const wxSoundPalette& m_palette;
    wxPracticeDialog* m_dialog = nullptr;
};
