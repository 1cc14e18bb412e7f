// SPDX-License-Identifier: MIT
#include "WheelRow.h"

#include "AccessibleName.h"
#include "IconSystem.h"
#include "PolySchedule.h"
#include "RhythmSession.h"
#include "SystemHolder.h"
#include "WheelEditor.h"
#include "wxDrawWindow.h"
#include "wxSoundPalette.h"
#include "wxWheelPanel.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {

// Gap between neighbouring wheels.
constexpr int kColumnGap = 10;
// Centring adds nothing to an expanded item and the toolkit warns about the
// pair.
constexpr int kFillFlags = wxEXPAND | wxALL;

} // namespace

WheelRow::WheelRow(wxWindow& parent, RhythmSession& session, wxSoundPalette& palette,
                   std::function<wxString(int)> sampleName)
    : m_parent(parent)
    , m_session(session)
    , m_palette(palette)
    , m_sampleName(std::move(sampleName))
    , m_sizer(new wxGridSizer(1, 0, kColumnGap))
{
    // The row starts with one panel; more come when the session reports its wheel count. The frame
    // takes the front of GetPanels() right after construction and relies on this one.
    AddPanel();
    m_session.AddObserver(*this);
    MarkMeetings();
    m_palette.SetDropHandler([this](const wxPoint& screen, const WheelSlot& slot) { DropSound(screen, slot); });
    // The wheel commands come from the Edit menu and from a wheel's own menu.
    m_parent.Bind(wxEVT_MENU, &WheelRow::OnWheelCommand, this);
    m_parent.Bind(wxEVT_UPDATE_UI, &WheelRow::OnUpdatePaste, this, XRCID("wheel_menu_paste"));
    // Entries of the choice count from 0 and wheels from 1: the third entry, index 2, asks for 3
    // wheels.
    m_parent.Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { m_session.SetWheelCount(event.GetInt() + 1); },
                  XRCID("wheel_num_choice"));
    // The rhythm has the wheels the user chose now, and no others.
    for (int count = 1; count <= kMaxShownWheelCount; ++count) {
        // `count` is captured by value, as each menu item needs its own number after the loop has
        // ended.
        m_parent.Bind(wxEVT_MENU, [this, count](wxCommandEvent&) { m_session.SetWheelCount(count); },
                      XRCID(wxString::Format("option_menu_%d_wheel", count)));
    }
}

// The frame destroys its child windows, the panels among them, before it lets go of the row. The
// pointers in m_panels may be dangling here, so nothing in this destructor may follow them.
WheelRow::~WheelRow()
{
    EndDrag();
    m_session.RemoveObserver(*this);
    m_parent.Unbind(wxEVT_MENU, &WheelRow::OnWheelCommand, this);
    m_parent.Unbind(wxEVT_UPDATE_UI, &WheelRow::OnUpdatePaste, this, XRCID("wheel_menu_paste"));
}

void WheelRow::EndDrag()
{
    // A drag holds the mouse; give it back before the window goes.
    m_slotDrag.End();
    m_dragSource = nullptr;
    m_dragSlot = -1;
}

// Compares addresses and never follows `panel`, so it can be asked about a panel that has been
// destroyed. GetSelectedWheel depends on that.
int WheelRow::IndexOf(const wxWheelPanel* panel) const
{
    const auto found = std::find(m_panels.begin(), m_panels.end(), panel);
    return found == m_panels.end() ? -1 : static_cast<int>(found - m_panels.begin());
}

wxWheelPanel* WheelRow::GetSelectedWheel()
{
    // ShowWheelCount does not reset m_selected when it removes a panel; the stale pointer is
    // caught here. With wheel 3 selected and the count lowered to 2, the first wheel becomes the
    // selected one.
    if (IndexOf(m_selected) < 0) {
        m_selected = m_panels.empty() ? nullptr : m_panels.front();
    }
    return m_selected;
}

bool WheelRow::FocusWheel(wxWheelPanel* panel, int delta)
{
    const int index = IndexOf(panel) + delta;
    // The panel is checked apart from the index: an unknown panel gives -1, and with a delta of 1
    // that would become 0, a valid position. There is no wrapping at either end of the row.
    if (IndexOf(panel) < 0 || index < 0 || index >= static_cast<int>(m_panels.size())) {
        return false;
    }
    m_panels[static_cast<size_t>(index)]->m_drawWindow->SetFocus();
    return true;
}

void WheelRow::OnWheelCommand(wxCommandEvent& event)
{
    wxWheelPanel* wheel = GetSelectedWheel();
    if (!WheelEditor::IsCommand(event.GetId()) || wheel == nullptr) {
        // This handler is bound without an id and so sees the menu commands of the whole window.
        // Without Skip the others would stop here.
        event.Skip();
        return;
    }
    WheelSlot sound;
    m_palette.GetSlot(wxSoundPalette::kChosen, sound);
    WheelEditor::Run(event.GetId(), *wheel, sound, &m_parent);
}

void WheelRow::OnUpdatePaste(wxUpdateUIEvent& event)
{
    // Asked afresh at each update event, so copying a wheel need not tell the menu.
    event.Enable(m_session.HasCopy());
}

void WheelRow::BeginSlotDrag(wxWheelPanel* panel, int slot)
{
    const WheelSlot carried = panel->GetSlot(slot);
    const IconEntryArray& icons = GetIconSystemHolder()->m_instance->m_icons;
    wxBitmap bitmap;
    // An icon number outside the table, or an icon without a picture, leaves the bitmap empty; the
    // drag then starts without a picture and with its hotspot at 0, 0.
    if (carried.icon >= 0 && carried.icon < static_cast<int>(icons.size()) &&
        icons[static_cast<size_t>(carried.icon)].m_paletteIcon.IsOk()) {
        bitmap.CopyFromIcon(icons[static_cast<size_t>(carried.icon)].m_paletteIcon);
    }
    // The palette drag's picture, held where the palette holds it.
    const wxPoint hotspot(bitmap.IsOk() ? bitmap.GetWidth() / 2 : 0, bitmap.IsOk() ? bitmap.GetHeight() / 3 : 0);
    // Source and slot are noted only if the drag began, so IsDraggingSlot() stays false after a
    // failed start. The drop reads them from the members, since it comes after this method has
    // returned.
    if (m_slotDrag.Begin(m_parent, bitmap, hotspot, wxGetMousePosition(),
                         [this](const wxPoint& screen, bool ctrlDown) { DropSlot(screen, ctrlDown); })) {
        m_dragSource = panel;
        m_dragSlot = slot;
    }
}

void WheelRow::DropSlot(const wxPoint& screen, bool copy)
{
    // The drag's state is moved into locals and cleared first, so the drag no longer counts as
    // running when MoveSlot changes the session, and a release beside the wheels leaves nothing
    // behind.
    wxWheelPanel* source = m_dragSource;
    const int from = m_dragSlot;
    m_dragSource = nullptr;
    m_dragSlot = -1;
    for (wxWheelPanel* panel : m_panels) {
        // A point inside the panel may still miss its slots, which gives -1, and the search goes
        // on. The source wheel is searched too, so a slot can move within its own wheel.
        const int to = panel->GetScreenRect().Contains(screen) ? panel->SlotAt(screen) : -1;
        if (to != -1) {
            // Ctrl copies, as a file manager does.
            WheelEditor::MoveSlot(*source, from, *panel, to, copy);
            return;
        }
    }
    // Released beside the wheels: nothing moves.
}

void WheelRow::DropSound(const wxPoint& screen, const WheelSlot& slot)
{
    for (wxWheelPanel* panel : m_panels) {
        if (panel->GetScreenRect().Contains(screen)) {
            // Icon and sample are all that is handed on; the panel finds the slot from the screen
            // point.
            panel->DropSound(screen, slot.icon, slot.sample);
        }
    }
}

void WheelRow::AddPanel()
{
    // The panel's wheel index is its position in m_panels, so panels may be added and removed only
    // at the end of the row. The parent window owns the panel; the row merely points to it.
    auto* panel = new wxWheelPanel(&m_parent, m_session, static_cast<int>(m_panels.size()));
    panel->SetEditHost(this);
    m_sizer->Add(panel, 1, kFillFlags, 0);
    m_panels.push_back(panel);
    // Names a screen reader gives the wheel's controls, which sit beside
    // labels it cannot tie to them.
    const int number = static_cast<int>(m_panels.size());
    SetAccessibleName(*panel->m_drawWindow, wxString::Format("Wheel %d", number), false);
    const struct
    {
        const char* control;
        const char* name;
    } names[] = {{"edit_loop", "Loops of wheel %d"}, {"spin_turn_beats", "Turn length of wheel %d in beats"}};
    for (const auto& entry : names) {
        // The search stays inside this panel because the wheels' controls share the same ids. A
        // control the layout lacks is passed over.
        if (wxWindow* control = panel->FindWindow(XRCID(entry.control))) {
            SetAccessibleName(*control, wxString::Format(entry.name, number));
        }
    }
}

void WheelRow::ShowWheelCount()
{
    const int count = m_session.GetWheelCount();
    if (auto* choice = wxDynamicCast(m_parent.FindWindow(XRCID("wheel_num_choice")), wxChoice)) {
        // SetSelection sends no choice event, so this does not come back as another SetWheelCount.
        choice->SetSelection(count - 1);
    }
    // The Options menu ticks the count shown, however it was chosen.
    const char* const menuItems[] = {"option_menu_1_wheel", "option_menu_2_wheel", "option_menu_3_wheel"};
    auto* frame = wxDynamicCast(&m_parent, wxFrame);
    if (frame != nullptr && frame->GetMenuBar() != nullptr && count >= 1 &&
        count <= static_cast<int>(WXSIZEOF(menuItems))) {
        if (wxMenuItem* item = frame->GetMenuBar()->FindItem(XRCID(menuItems[count - 1]))) {
            item->Check(true);
        }
    }
    // Returns only after the choice and the menu are brought up to date, as they must match even
    // when the number of panels already does.
    if (count == static_cast<int>(m_panels.size())) {
        return;
    }
    m_sizer->SetCols(count);
    while (static_cast<int>(m_panels.size()) < count) {
        AddPanel();
    }
    while (static_cast<int>(m_panels.size()) > count) {
        wxWheelPanel* panel = m_panels.back();
        m_panels.pop_back();
        m_sizer->Detach(panel);
        // A drag from this wheel has to end before the panel goes, or DropSlot would use a
        // destroyed source.
        if (m_dragSource == panel) {
            EndDrag();
        }
        panel->Destroy();
    }
    m_sizer->Layout();
}

void WheelRow::MarkMeetings()
{
    const PolySchedule schedule = m_session.GetSchedule();
    // Bounded by both counts, since the session's wheel count can differ from the number of panels
    // until ShowWheelCount has run.
    for (size_t wheel = 0; wheel < m_panels.size() && static_cast<int>(wheel) < m_session.GetWheelCount(); ++wheel) {
        wxWheelPanel* panel = m_panels[wheel];
        if (panel->m_display.SetCoincidentSteps(schedule.CoincidentSteps(static_cast<int>(wheel)))) {
            panel->m_drawWindow->Refresh(false);
        }
    }
}

// The index is not used: a change to one wheel can shift where the others meet it, so the whole
// row is marked again.
void WheelRow::WheelChanged(int)
{
    MarkMeetings();
}

void WheelRow::WheelCountChanged()
{
    // The panels come first, so that wheels just added get their marks too.
    ShowWheelCount();
    MarkMeetings();
}

void WheelRow::RhythmReplaced()
{
    // A new rhythm can bring another wheel count as well as other slots, so both steps run, in the
    // same order as for a changed count.
    ShowWheelCount();
    MarkMeetings();
}
