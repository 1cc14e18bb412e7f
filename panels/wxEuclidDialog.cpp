// SPDX-License-Identifier: MIT
#include "wxEuclidDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

// Builds the dialog from its layout, or from plain controls when that fails, and keeps the pattern
// text in step with two spin boxes. Each change, by the user or through SetValues, ends in
// ShowPreview, which passes both numbers to the preview function and shows its answer.
wxEuclidDialog::wxEuclidDialog(wxWindow* parent, int slotCount, int hits, Preview preview)
    : m_preview(std::move(preview))
{
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "euclid_dialog")) {
        // Without its layout the dialog still asks, in plain controls.
        Create(parent, wxID_ANY, "Euclidean Fill");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // The same ids as in the layout, so the lookups below serve both ways of building.
        sizer->Add(new wxSpinCtrl(this, XRCID("euclid_hits")), 0, wxEXPAND | wxALL, 5);
        sizer->Add(new wxSpinCtrl(this, XRCID("euclid_rotation")), 0, wxEXPAND | wxALL, 5);
        sizer->Add(new wxStaticText(this, XRCID("euclid_pattern"), "x"), 0, wxEXPAND | wxALL, 5);
        sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
        SetSizer(sizer);
    }
    m_hits = wxDynamicCast(FindWindow(XRCID("euclid_hits")), wxSpinCtrl);
    m_rotation = wxDynamicCast(FindWindow(XRCID("euclid_rotation")), wxSpinCtrl);
    // At least one slot, or the rotation's range would end at -1. Eight slots give hits 0 to 8 and
    // rotation 0 to 7.
    slotCount = std::max(slotCount, 1);
    if (m_hits) {
        m_hits->SetRange(0, slotCount);
        m_hits->SetValue(std::clamp(hits, 0, slotCount));
        m_hits->Bind(wxEVT_SPINCTRL, &wxEuclidDialog::OnSpin, this);
    }
    if (m_rotation) {
        m_rotation->SetRange(0, slotCount - 1);
        m_rotation->SetValue(0);
        m_rotation->Bind(wxEVT_SPINCTRL, &wxEuclidDialog::OnSpin, this);
    }
    // Comes before the size hints so that the dialog is measured with the pattern in place.
    ShowPreview();
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    if (m_hits) {
        m_hits->SetFocus();
    }
}

int wxEuclidDialog::GetHits() const
{
    return m_hits ? m_hits->GetValue() : 0;
}

int wxEuclidDialog::GetRotation() const
{
    return m_rotation ? m_rotation->GetValue() : 0;
}

void wxEuclidDialog::SetValues(int hits, int rotation)
{
    if (m_hits) {
        m_hits->SetValue(hits);
    }
    if (m_rotation) {
        m_rotation->SetValue(rotation);
    }
    // Setting a spin box from code sends no spin event, so OnSpin does not do this.
    ShowPreview();
}

void wxEuclidDialog::ShowPreview()
{
    // Calling an empty std::function would throw.
    if (!m_preview) {
        return;
    }
    const wxString text = m_preview(GetHits(), GetRotation());
    if (auto* pattern = wxDynamicCast(FindWindow(XRCID("euclid_pattern")), wxStaticText)) {
        pattern->SetLabel(text);
    }
}

void wxEuclidDialog::OnSpin(wxSpinEvent& event)
{
    ShowPreview();
    event.Skip();
}
