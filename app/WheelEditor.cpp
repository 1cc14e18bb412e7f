// SPDX-License-Identifier: MIT
#include "WheelEditor.h"

#include "RhythmSession.h"
#include "wxEuclidDialog.h"
#include "wxWheelPanel.h"

#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>

namespace {

// Turns the menu ids of the wheel commands into calls on the session behind a wheel panel. Run
// picks the call by id: most commands go straight to the session with the panel's wheel index,
// while the two fills first ask for numbers in a modal window and return false on cancel. The
// class keeps no state between calls. IsCommand accepts just the ids in this list, so a new
// command needs an entry here as well as a branch in Run.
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

// XRCID gives the names their numbers at run time, so they cannot be case labels; each name is
// looked up and compared instead.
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
    // A layout without the menu or its submenu leaves `menu` as it was.
    if (submenu == nullptr || submenu->GetSubMenu() == nullptr) {
        return;
    }
    for (wxMenuItem* item : submenu->GetSubMenu()->GetMenuItems()) {
        if (item->IsSeparator()) {
            menu.AppendSeparator();
        } else {
            // The loaded menu is deleted on return, so new items are made from its texts. They
            // keep the ids, and so reach the same handlers.
            menu.Append(item->GetId(), item->GetItemLabel(), item->GetHelp());
        }
    }
}

bool WheelEditor::Run(int id, wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent)
{
    RhythmSession& session = wheel.GetSession();
    const int index = wheel.GetWheelIndex();
    if (id == XRCID("wheel_menu_clear")) {
        return session.Clear(index);
    }
    if (id == XRCID("wheel_menu_rotate_left")) {
        return session.Rotate(index, -1);
    }
    if (id == XRCID("wheel_menu_rotate_right")) {
        return session.Rotate(index, 1);
    }
    if (id == XRCID("wheel_menu_reverse")) {
        return session.Reverse(index);
    }
    if (id == XRCID("wheel_menu_fill")) {
        return FillEvery(wheel, sound, parent);
    }
    if (id == XRCID("wheel_menu_euclid")) {
        return EuclideanFill(wheel, sound, parent);
    }
    if (id == XRCID("wheel_menu_copy")) {
        return session.Copy(index);
    }
    if (id == XRCID("wheel_menu_paste")) {
        return session.Paste(index);
    }
    return false;
}

bool WheelEditor::FillEvery(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent)
{
    const int count = wheel.GetSlotCount();
    // The preset is 2, but 1 on a wheel of one slot, so that it stays within the range 1 to count.
    const long every = wxGetNumberFromUser(kFillPrompt, kFillLabel, kFillCaption, std::min(2, count), 1, count, parent);
    // A cancelled dialog returns -1, which lies below the range.
    if (every < 1) {
        return false;
    }
    return wheel.GetSession().FillEvery(wheel.GetWheelIndex(), static_cast<int>(every), sound);
}

bool WheelEditor::EuclideanFill(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent)
{
    // A copy taken before the dialog opens. Each preview starts from it, so choices tried one
    // after another do not pile up.
    const SlotPattern before = wheel.GetPattern();
    const int count = static_cast<int>(before.size());
    // The wheel shows each choice as it is made; only the one taken becomes
    // an edit.
    auto preview = [&](int hits, int rotation) {
        const std::vector<bool> pattern = WheelPattern::Euclidean(hits, count, rotation);
        wheel.ShowPreview(WheelPattern::WithHits(before, pattern, sound));
        return PatternText(pattern);
    };
    // Half the slots, rounded up: 4 for a wheel of 7 or 8, 1 for a wheel of 1.
    wxEuclidDialog dialog(parent, count, (count + 1) / 2, preview);
    const bool taken = dialog.ShowModal() == wxID_OK;
    // Comes before the result is looked at, so the preview ends on cancel as well as on OK.
    wheel.EndPreview();
    if (!taken) {
        return false;
    }
    return wheel.GetSession().EuclideanFill(wheel.GetWheelIndex(), dialog.GetHits(), dialog.GetRotation(), sound);
}

bool WheelEditor::MoveSlot(wxWheelPanel& source, int from, wxWheelPanel& target, int to, bool copy)
{
    // Both wheel indices go to the source's session, so the two panels must show the same session.
    return source.GetSession().MoveSlot(source.GetWheelIndex(), from, target.GetWheelIndex(), to, copy);
}
