// SPDX-License-Identifier: MIT
#pragma once

#include <wx/dialog.h>
#include <wx/spinctrl.h>

#include <functional>

// Asks for a Euclidean fill: how many hits and how many slots later the
// pattern starts, loaded from the layout "euclid_dialog". Every change is
// handed to the preview at once, which answers the pattern as text
// ("x..x..x.") for the dialog to show; the caller puts the preview on the
// wheel and takes it back if the dialog is cancelled.
class wxEuclidDialog : public wxDialog
{
public:
    using Preview = std::function<wxString(int hits, int rotation)>;

    // slotCount bounds both numbers; the first preview is shown at once.
    wxEuclidDialog(wxWindow* parent, int slotCount, int hits, Preview preview);

    int GetHits() const;
    int GetRotation() const;
    // As the user would type them; the preview follows.
    void SetValues(int hits, int rotation);

private:
    void ShowPreview();
    void OnSpin(wxSpinEvent& event);

    wxSpinCtrl* m_hits = nullptr;
    wxSpinCtrl* m_rotation = nullptr;
    Preview m_preview;
};
