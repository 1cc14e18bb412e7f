// SPDX-License-Identifier: MIT
#include "WheelEditor.h"

#include "wxEuclidDialog.h"
#include "wxWheelPanel.h"

#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>

namespace {

const char* const kCommandNames[] = {
    "wheel_menu_clear",   "wheel_menu_rotate_left", "wheel_menu_rotate_right", "wheel_menu_reverse",
    "wheel_menu_fill",    "wheel_menu_euclid",      "wheel_menu_copy",         "wheel_menu_paste",
};

const char* const kFillCaption = "Fill Every k-th Slot";
const char* const kFillPrompt = "The chosen palette sound goes on the first slot and every k-th after it.";
const char* const kFillLabel = "k:";

// "x..x..x." for a wheel's hits.
wxString PatternText(const std::vector<bool>& hits)
{
    wxString text;
    for (bool hit : hits) {
        text += hit ? 'x' : '.';
    }
    return text;
}

} // namespace

bool WheelEditor::IsCommand(int id)
{
    for (const char* name : kCommandNames) {
        if (id == XRCID(name)) {
            return true;
        }
    }
    return false;
}

void WheelEditor::AppendCommands(wxMenu& menu)
{
    // One list of the commands: the wheel's menu in its layout.
    std::unique_ptr<wxMenu> wheelMenu(wxXmlResource::Get()->LoadMenu("volume_popup_menu"));
    wxMenuItem* submenu = wheelMenu ? wheelMenu->FindItem(XRCID("wheel_submenu")) : nullptr;
    if (submenu == nullptr || submenu->GetSubMenu() == nullptr) {
        return;
    }
    for (wxMenuItem* item : submenu->GetSubMenu()->GetMenuItems()) {
        if (item->IsSeparator()) {
            menu.AppendSeparator();
        } else {
            menu.Append(item->GetId(), item->GetItemLabel(), item->GetHelp());
        }
    }
}

bool WheelEditor::Run(int id, wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent)
{
    const SlotPattern before = wheel.GetPattern();
    if (id == XRCID("wheel_menu_clear")) {
        wheel.SetPattern(WheelPattern::Cleared(before));
    } else if (id == XRCID("wheel_menu_rotate_left")) {
        wheel.SetPattern(WheelPattern::RotatedLater(before, -1));
    } else if (id == XRCID("wheel_menu_rotate_right")) {
        wheel.SetPattern(WheelPattern::RotatedLater(before, 1));
    } else if (id == XRCID("wheel_menu_reverse")) {
        wheel.SetPattern(WheelPattern::Reversed(before));
    } else if (id == XRCID("wheel_menu_fill")) {
        return FillEvery(wheel, sound, parent);
    } else if (id == XRCID("wheel_menu_euclid")) {
        return EuclideanFill(wheel, sound, parent);
    } else if (id == XRCID("wheel_menu_copy")) {
        m_copied = before;
        return false;
    } else if (id == XRCID("wheel_menu_paste")) {
        return Paste(wheel);
    }
    return wheel.GetPattern() != before;
}

bool WheelEditor::FillEvery(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent)
{
    const int count = wheel.GetSlotCount();
    const long every = wxGetNumberFromUser(kFillPrompt, kFillLabel, kFillCaption, std::min(2, count), 1, count, parent);
    if (every < 1) {
        return false;
    }
    const SlotPattern before = wheel.GetPattern();
    wheel.SetPattern(WheelPattern::FilledEvery(before, static_cast<int>(every), sound));
    return wheel.GetPattern() != before;
}

bool WheelEditor::EuclideanFill(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent)
{
    const SlotPattern before = wheel.GetPattern();
    const int count = static_cast<int>(before.size());
    // The wheel shows each choice as it is made.
    auto preview = [&](int hits, int rotation) {
        const std::vector<bool> pattern = WheelPattern::Euclidean(hits, count, rotation);
        wheel.SetPattern(WheelPattern::WithHits(before, pattern, sound));
        return PatternText(pattern);
    };
    wxEuclidDialog dialog(parent, count, (count + 1) / 2, preview);
    if (dialog.ShowModal() != wxID_OK) {
        wheel.SetPattern(before);
        return false;
    }
    preview(dialog.GetHits(), dialog.GetRotation());
    return wheel.GetPattern() != before;
}

bool WheelEditor::Paste(wxWheelPanel& wheel)
{
    if (!m_copied || m_copied->empty()) {
        return false;
    }
    const int previousCount = wheel.GetSlotCount();
    const SlotPattern before = wheel.GetPattern();
    wheel.SetSlotCount(static_cast<int>(m_copied->size()));
    wheel.SetPattern(*m_copied);
    return wheel.GetSlotCount() != previousCount || wheel.GetPattern() != before;
}

bool WheelEditor::MoveSlot(wxWheelPanel& source, int from, wxWheelPanel& target, int to, bool copy)
{
    if (&source == &target && from == to) {
        return false;
    }
    const WheelSlot moved = source.GetSlot(from);
    const WheelSlot replaced = target.GetSlot(to);
    if (!target.SetSlot(to, moved)) {
        return false;
    }
    bool changed = moved != replaced;
    if (!copy && !moved.IsRest()) {
        source.SetSlot(from, WheelSlot{});
        changed = true;
    }
    return changed;
}
