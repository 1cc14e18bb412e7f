// SPDX-License-Identifier: MIT
#include "wxSoundPalette.h"

#include "AccessibleName.h"
#include "IconSystem.h"
#include "SoundSystem.h"
#include "SystemHolder.h"
#include "wxDVStaticBitmap.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// The gap between the icon row and the name row, and between neighbouring
// entries: the frame's own gaps between rows and wheels.
constexpr int kRowGap = 10;
constexpr int kColumnGap = 10;
// Icons and names sit centred in their cells; the rows fill the palette.
constexpr int kEntryFlags = wxALIGN_CENTRE | wxALL;
constexpr int kRowFlags = wxEXPAND | wxALL;

const char* const kRestLabel = "Rest";
const char* const kIconName = "staticBitmap";

} // namespace

wxSoundPalette::wxSoundPalette(wxWindow* parent, const SoundSet* set, int restIcon)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "palette")
{
    auto* rows = new wxFlexGridSizer(2, 1, kRowGap, 0);
    rows->AddGrowableCol(0);
    m_iconRow = new wxGridSizer(1, 0, kColumnGap);
    m_labelRow = new wxGridSizer(1, 0, kColumnGap);
    rows->Add(m_iconRow, 1, kRowFlags, 0);
    rows->Add(m_labelRow, 1, kRowFlags, 0);
    SetSizer(rows);
    BuildEntries(set, restIcon);
    CreateControls();
}

wxSoundPalette::~wxSoundPalette()
{
    // A drag holds the mouse; give it back before the window goes.
    m_drag.End();
}

void wxSoundPalette::BuildEntries(const SoundSet* set, int restIcon)
{
    m_entries.clear();
    m_entries.push_back({kRestLabel, kRestLabel, restIcon, -1});
    if (set == nullptr) {
        return;
    }
    for (const Sound& sound : set->m_sounds) {
        const wxString tooltip = sound.m_description.empty() ? sound.m_name : sound.m_name + "\n" + sound.m_description;
        m_entries.push_back({sound.m_name, tooltip, sound.m_iconIndex, sound.m_sampleIndex});
    }
}

void wxSoundPalette::CreateControls()
{
    const int count = GetCount();
    m_iconRow->SetCols(count);
    m_labelRow->SetCols(count);
    for (const Entry& entry : m_entries) {
        auto* label = new wxStaticText(this, wxID_ANY, entry.label, wxPoint(0, 0), wxDefaultSize, wxALIGN_CENTRE);
        m_labelRow->Add(label, 1, kEntryFlags, 0);
        m_labels.push_back(label);
    }
    for (int position = 0; position < count; ++position) {
        const Entry& entry = m_entries[static_cast<size_t>(position)];
        const wxBitmap bitmap = PaletteBitmap(position, GetContentScaleFactor());
        // The bitmap tells its position by its id.
        auto* icon = new wxDVStaticBitmap(this, kPaletteIdBase + position, bitmap, wxDefaultPosition, wxDefaultSize, 0,
                                          kIconName);
        SetAccessibleName(*icon, entry.label);
        icon->SetToolTip(entry.tooltip);
        m_iconRow->Add(icon, 1, kEntryFlags, 0);
        m_icons.push_back(icon);
    }
    ShowChosen();
}

void wxSoundPalette::DestroyControls()
{
    for (wxStaticText* label : m_labels) {
        m_labelRow->Detach(label);
        label->Destroy();
    }
    m_labels.clear();
    for (wxDVStaticBitmap* icon : m_icons) {
        m_iconRow->Detach(icon);
        icon->Destroy();
    }
    m_icons.clear();
}

void wxSoundPalette::ShowSet(const SoundSet* set, int restIcon)
{
    // The icon pressed last goes with its set.
    m_drag.End();
    DestroyControls();
    BuildEntries(set, restIcon);
    CreateControls();
    InvalidateBestSize();
    Layout();
    GrowWindowToFit();
}

void wxSoundPalette::GrowWindowToFit()
{
    // A set with more sounds than the window has room for would squeeze its
    // icons and names over each other and push the last ones out of sight:
    // the window then grows to show them all. It never shrinks, so a set
    // change leaves a window the user sized alone wherever it already fits.
    wxWindow* window = wxGetTopLevelParent(this);
    wxSizer* sizer = window != nullptr ? window->GetSizer() : nullptr;
    if (sizer == nullptr) {
        return;
    }
    const wxSize fitting = sizer->ComputeFittingWindowSize(window);
    const wxSize current = window->GetSize();
    if (fitting.x <= current.x && fitting.y <= current.y) {
        return;
    }
    window->SetMinSize(wxDefaultSize);
    sizer->SetSizeHints(window);
    window->SetSize(wxSize(std::max(fitting.x, current.x), std::max(fitting.y, current.y)));
    // Growing to the right must not carry the window off the screen.
    const int display = wxDisplay::GetFromWindow(window);
    if (display != wxNOT_FOUND) {
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        const wxRect rect = window->GetRect();
        if (rect.GetRight() > area.GetRight()) {
            window->Move(std::max(area.x, area.GetRight() - rect.width + 1), rect.y);
        }
    }
    window->Layout();
}

void wxSoundPalette::Choose(int position)
{
    m_chosen = position;
    ShowChosen();
}

void wxSoundPalette::ShowChosen()
{
    const int count = GetCount();
    m_chosen = count > 0 ? std::clamp(m_chosen, 0, count - 1) : 0;
    for (int position = 0; position < count; ++position) {
        wxStaticText* label = m_labels[static_cast<size_t>(position)];
        wxFont font = label->GetFont();
        const wxFontWeight weight = position == m_chosen ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
        if (font.GetWeight() != weight) {
            font.SetWeight(weight);
            label->SetFont(font);
        }
    }
}

void wxSoundPalette::StepChosen(int delta)
{
    const int count = GetCount();
    if (count == 0) {
        return;
    }
    m_chosen = ((m_chosen + delta) % count + count) % count;
    ShowChosen();
    // Heard as a click on it would be.
    const int sample = GetSampleIndex(m_chosen);
    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    if (sample >= 0 && sounds != nullptr) {
        sounds->Play(sample);
    }
}

bool wxSoundPalette::GetSlot(int position, WheelSlot& slot) const
{
    const int chosen = position == kChosen ? m_chosen : position;
    if (chosen < 0 || chosen >= GetCount()) {
        return false;
    }
    slot = WheelSlot{};
    if (chosen > 0) {
        slot.icon = GetIconIndex(chosen);
        slot.sample = GetSampleIndex(chosen);
    }
    return true;
}

int wxSoundPalette::GetSampleIndex(int position) const
{
    return position >= 1 && position < GetCount() ? m_entries[static_cast<size_t>(position)].sample : -1;
}

wxBitmap wxSoundPalette::PaletteBitmap(int position, double scale) const
{
    const IconEntryArray& icons = GetIconSystemHolder()->m_instance->m_icons;
    const int icon = position >= 0 && position < GetCount() ? m_entries[static_cast<size_t>(position)].icon : -1;
    wxBitmap bitmap;
    if (icon < 0 || icon >= static_cast<int>(icons.size()) || !icons[icon].m_paletteIcon.IsOk()) {
        return bitmap;
    }
    // A screen of more pixels than the window shows the doubled icon, which
    // it does not stretch again.
    if (scale > 1.0) {
        return icons[icon].DoubledPalette();
    }
    bitmap.CopyFromIcon(icons[icon].m_paletteIcon);
    return bitmap;
}

int wxSoundPalette::GetIconIndex(int position) const
{
    return position >= 1 && position < GetCount() ? m_entries[static_cast<size_t>(position)].icon : 0;
}

wxDVStaticBitmap* wxSoundPalette::GetIcon(int position) const
{
    return position >= 0 && position < static_cast<int>(m_icons.size()) ? m_icons[static_cast<size_t>(position)]
                                                                          : nullptr;
}

wxStaticText* wxSoundPalette::GetNameLabel(int position) const
{
    return position >= 0 && position < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(position)]
                                                                           : nullptr;
}

void wxSoundPalette::PlayPaletteSound(const int& paletteIndex)
{
    const int sample = GetSampleIndex(paletteIndex);
    if (sample < 0) {
        return;
    }
    m_chosen = paletteIndex;
    ShowChosen();
    // Heard at once: no command time is set outside a beat.
    if (SoundSystem* sounds = GetSoundSystemHolder()->m_instance) {
        sounds->Play(sample);
    }
}

void wxSoundPalette::BeginPaletteDrag(const int& paletteIndex, const wxPoint& offset)
{
    wxDVStaticBitmap* icon = GetIcon(paletteIndex);
    if (icon == nullptr) {
        return;
    }
    // Pressing the rest chooses it too, though it has no sound to play.
    m_chosen = paletteIndex;
    ShowChosen();
    GetSlot(paletteIndex, m_carried);
    const wxSize size = icon->GetSize();
    // The picture carried is a window of its own, shaped by its mask in
    // window pixels: the palette icon of one pixel per window pixel.
    m_drag.Begin(*this, PaletteBitmap(paletteIndex, 1.0), wxPoint(size.x / 2, size.y / 3),
                 ClientToScreen(icon->GetPosition() + offset),
                 [this](const wxPoint& screen, bool) { Released(screen); });
}

void wxSoundPalette::Released(const wxPoint& screen)
{
    if (m_drop) {
        m_drop(screen, m_carried);
    }
}
