// SPDX-License-Identifier: MIT
#include "wxDrawWindow.h"

#include "AccessibleName.h"
#include "DrawOutsidePaint.h"
#include "SlotVolume.h"
#include "WheelDisplay.h"
#include "WheelEditHost.h"
#include "wxSoundPalette.h"
#include "wxWheelPanel.h"

#include <wx/dcclient.h>
#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBestSide = 50;
constexpr unsigned char kBackgroundGrey = 68;
constexpr unsigned char kForegroundWhite = 255;
// The keyboard's mark: a ring this far outside the slot's marker, in a colour
// the wheel uses nowhere else.
constexpr int kFocusMarkGap = 3;
constexpr int kFocusMarkWidth = 2;
const wxColour kFocusMarkColour(255, 120, 0);

// The level above (+1) or below (-1) a volume, kept within low..high.
int StepVolume(int volume, int direction)
{
    if (direction > 0) {
        return volume < kVolumeLow ? kVolumeLow : volume < kVolumeMedium ? kVolumeMedium : kVolumeHigh;
    }
    return volume > kVolumeHigh ? kVolumeHigh : volume > kVolumeMedium ? kVolumeMedium : kVolumeLow;
}

wxString VolumeName(int volume)
{
    switch (volume) {
    case kVolumeHigh:
        return "high";
    case kVolumeMedium:
        return "medium";
    case kVolumeLow:
        return "low";
    default:
        return wxString::Format("volume %d", volume);
    }
}

const wxColour kBackground(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey);

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(wxDrawWindow, wxWindow);

wxBEGIN_EVENT_TABLE(wxDrawWindow, wxWindow)
    EVT_PAINT(wxDrawWindow::OnPaint)
    EVT_LEFT_UP(wxDrawWindow::OnLeftUp)
    EVT_LEFT_DOWN(wxDrawWindow::OnLeftDown)
    EVT_MOTION(wxDrawWindow::OnMotion)
    EVT_KEY_DOWN(wxDrawWindow::OnKeyDown)
    EVT_CHAR(wxDrawWindow::OnChar)
    EVT_SET_FOCUS(wxDrawWindow::OnFocus)
    EVT_KILL_FOCUS(wxDrawWindow::OnFocus)
    EVT_RIGHT_DOWN(wxDrawWindow::OnRightDown)
    EVT_MENU(XRCID("menu_high"), wxDrawWindow::OnMenuHigh)
    EVT_MENU(XRCID("menu_medium"), wxDrawWindow::OnMenuMedium)
    EVT_MENU(XRCID("menu_low"), wxDrawWindow::OnMenuLow)
wxEND_EVENT_TABLE()

wxDrawWindow::wxDrawWindow(wxWheelPanel* parent, WheelDisplay* display)
    // Arrows, Tab and Enter are the wheel's keys while it has the keyboard;
    // a new size moves the centre, and so the whole picture.
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
    , m_display(display)
    , m_panel(parent)
    , m_volumeMenu(nullptr)
    , m_hitSlot(-1)
    , m_picture(kBackground, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT))
{
    // Every pixel is painted from the picture: no erase before it. Colours
    // and font are set, so painting never looks them up in the theme.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(kBackground);
    SetForegroundColour(wxColour(kForegroundWhite, kForegroundWhite, kForegroundWhite));
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

wxDrawWindow::~wxDrawWindow()
{
    delete m_volumeMenu;
}

wxSize wxDrawWindow::DoGetBestSize() const
{
    return wxSize(kBestSide, kBestSide);
}

void wxDrawWindow::HitTestAt(const wxPoint& position)
{
    m_hitSlot = -1;
    if (m_display) {
        wxWindowDC dc(this);
        m_hitSlot = m_display->HitTest(position, dc);
    }
}

void wxDrawWindow::ApplyMenuVolume(int volume)
{
    // The menu acts on the slot of the right press that opened it.
    if (m_hitSlot != -1 && m_panel) {
        m_panel->SetSlotVolume(volume, m_hitSlot);
    }
}

void wxDrawWindow::ShowTurn()
{
    const wxSize size = GetClientSize();
    if (!m_display || !m_picture.Changed(*m_display, size) || !IsShownOnScreen()) {
        return;
    }
    // Straight onto the window, without a paint event: a paint cycle would
    // have the toolkit build its own back buffer and draw the panel beneath
    // again, many times a second. Exposes still come through OnPaint. Only
    // an X display takes drawing outside a paint; elsewhere, a paint it is.
    if (!CanDrawOutsidePaint()) {
        RefreshRect(m_display->TurningArea(size), false);
        return;
    }
    wxClientDC dc(this);
    PaintPicture(dc, m_display->TurningArea(size));
    ++m_turnsDrawn;
}

void wxDrawWindow::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    if (m_display) {
        PaintPicture(dc, GetUpdateRegion().GetBox());
    }
}

void wxDrawWindow::PaintPicture(wxDC& dc, const wxRect& area)
{
    if (HasFocus()) {
        m_picture.Paint(dc, *m_display, GetClientSize(), area, [this](wxDC& picture) { DrawFocusMark(picture); });
    } else {
        m_picture.Paint(dc, *m_display, GetClientSize(), area);
    }
}

WheelEditHost* wxDrawWindow::Host()
{
    return m_panel ? m_panel->GetEditHost() : nullptr;
}

int wxDrawWindow::GetSelectedPosition()
{
    const int count = m_panel ? m_panel->GetSlotCount() : 0;
    if (count < 1) {
        return -1;
    }
    m_selectedStep = std::min(std::max(m_selectedStep, 0), count - 1);
    return ConvertSlotIndex(m_selectedStep, count);
}

wxString wxDrawWindow::DescribeSelectedSlot()
{
    WheelEditHost* host = Host();
    const int position = GetSelectedPosition();
    if (!host || position < 0) {
        return wxString();
    }
    const WheelSlot slot = m_panel->GetSlot(position);
    wxString text = wxString::Format("Wheel %d, slot %d of %d: ", m_panel->GetWheelIndex() + 1, m_selectedStep + 1,
                                     m_panel->GetSlotCount());
    text += host->GetSampleName(slot.sample);
    if (!slot.IsRest()) {
        text += ", " + VolumeName(slot.volume);
    }
    return text;
}

void wxDrawWindow::UpdateAccessibleName()
{
    const wxString text = DescribeSelectedSlot();
    if (!text.empty() && text != GetHelpText()) {
        SetAccessibleName(*this, text, false);
    }
}

void wxDrawWindow::DrawFocusMark(wxDC& dc)
{
    const int position = GetSelectedPosition();
    if (position < 0) {
        return;
    }
    const wxSize size = dc.GetSize();
    const wxPoint centre = m_display->CentreOf(size);
    const int ringRadius = m_display->RingRadiusOf(size);
    // The slot's direction added up slot by slot, as the wheel draws them.
    const double step = 360.0 / m_display->GetSlotCount();
    double phi = m_display->GetAngle();
    for (int i = 0; i < position; ++i) {
        phi += step;
    }
    const wxPoint pos = m_display->SlotCentre(centre, m_display->SlotDistance(ringRadius), phi);
    const double apart = std::hypot(pos.x - centre.x, pos.y - centre.y);
    const int radius = ringRadius - static_cast<int>(apart) + kFocusMarkGap;
    dc.SetPen(wxPen(kFocusMarkColour, kFocusMarkWidth, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawCircle(pos, radius);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void wxDrawWindow::SelectStep(int step)
{
    const int count = m_panel ? m_panel->GetSlotCount() : 0;
    if (count < 1) {
        return;
    }
    m_selectedStep = ((step % count) + count) % count;
    UpdateAccessibleName();
    Refresh(false);
}

void wxDrawWindow::EditSelected(const WheelSlot& slot)
{
    const int position = GetSelectedPosition();
    if (position < 0 || m_panel->GetSlot(position) == slot) {
        return;
    }
    m_panel->SetSlot(position, slot);
    UpdateAccessibleName();
}

void wxDrawWindow::OnFocus(wxFocusEvent& event)
{
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        if (WheelEditHost* host = Host()) {
            host->ChooseWheel(m_panel);
        }
        UpdateAccessibleName();
    }
    Refresh(false);
    event.Skip();
}

void wxDrawWindow::OnKeyDown(wxKeyEvent& event)
{
    WheelEditHost* host = Host();
    const int position = GetSelectedPosition();
    if (!host || position < 0) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_RIGHT:
    case WXK_DOWN:
        SelectStep(m_selectedStep + 1);
        break;
    case WXK_LEFT:
    case WXK_UP:
        SelectStep(m_selectedStep - 1);
        break;
    case WXK_HOME:
        SelectStep(0);
        break;
    case WXK_END:
        SelectStep(-1);
        break;
    case WXK_TAB: {
        // Tab goes from wheel to wheel; past the last (or first) the usual
        // order of the controls goes on.
        const int delta = event.ShiftDown() ? -1 : 1;
        if (!host->FocusWheel(m_panel, delta)) {
            Navigate(delta > 0 ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
        }
        break;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
        WheelSlot slot;
        if (host->GetPalette() != nullptr && host->GetPalette()->GetSlot(wxSoundPalette::kChosen, slot)) {
            EditSelected(slot);
        }
        break;
    }
    case WXK_DELETE:
    case WXK_BACK:
        EditSelected(WheelSlot{});
        break;
    case WXK_NUMPAD_ADD:
    case WXK_NUMPAD_SUBTRACT: {
        WheelSlot slot = m_panel->GetSlot(position);
        slot.volume = StepVolume(slot.volume, event.GetKeyCode() == WXK_NUMPAD_ADD ? 1 : -1);
        EditSelected(slot);
        break;
    }
    default:
        event.Skip();
    }
}

void wxDrawWindow::OnChar(wxKeyEvent& event)
{
    WheelEditHost* host = Host();
    const int position = GetSelectedPosition();
    const int key = event.GetUnicodeKey();
    if (!host || position < 0 || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    if (key >= '0' && key <= '9') {
        // 1 is the first sound after the rest; 0 is the rest.
        WheelSlot slot;
        if (host->GetPalette() != nullptr && host->GetPalette()->GetSlot(key - '0', slot)) {
            EditSelected(slot);
        }
    } else if (key == '+' || key == '=' || key == '-') {
        WheelSlot slot = m_panel->GetSlot(position);
        slot.volume = StepVolume(slot.volume, key == '-' ? -1 : 1);
        EditSelected(slot);
    } else if (key == '[' || key == ']') {
        if (wxSoundPalette* palette = host->GetPalette()) {
            palette->StepChosen(key == '[' ? -1 : 1);
        }
    } else {
        event.Skip();
    }
}

void wxDrawWindow::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    HitTestAt(event.GetPosition());
    m_pressSlot = m_hitSlot;
    m_pressPoint = event.GetPosition();
    m_dragged = false;
    if (m_hitSlot != -1 && m_panel) {
        SelectStep(ConvertSlotIndex(m_hitSlot, m_panel->GetSlotCount()));
    }
    event.Skip();
}

void wxDrawWindow::OnMotion(wxMouseEvent& event)
{
    if (m_pressSlot == -1 || !event.LeftIsDown()) {
        return;
    }
    // As far as the toolkit lets a click wander before it counts as a drag.
    const wxPoint moved = event.GetPosition() - m_pressPoint;
    const int slopX = std::max(wxSystemSettings::GetMetric(wxSYS_DRAG_X, this), 3);
    const int slopY = std::max(wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this), 3);
    if (std::abs(moved.x) < slopX && std::abs(moved.y) < slopY) {
        return;
    }
    const int slot = m_pressSlot;
    m_pressSlot = -1;
    // A rest has nothing to carry; its slot stays a click target.
    WheelEditHost* host = Host();
    if (host && m_panel && !m_panel->GetSlot(slot).IsRest()) {
        m_dragged = true;
        host->BeginSlotDrag(m_panel, slot);
    }
}

void wxDrawWindow::OnLeftUp(wxMouseEvent& event)
{
    m_pressSlot = -1;
    if (m_dragged) {
        m_dragged = false;
        return;
    }
    HitTestAt(event.GetPosition());
    if (m_hitSlot != -1 && m_panel) {
        m_panel->CycleSlotVolume(m_hitSlot);
    }
}

void wxDrawWindow::OnRightDown(wxMouseEvent& event)
{
    HitTestAt(event.GetPosition());
    if (m_hitSlot == -1) {
        return;
    }
    // Made on the first right press: most wheels never open it, and a new
    // wheel shows sooner without it.
    if (!m_volumeMenu) {
        m_volumeMenu = wxXmlResource::Get()->LoadMenu(wxT("volume_popup_menu"));
    }
    if (!m_volumeMenu) {
        return;
    }
    // The wheel commands of the menu act on this wheel.
    SetFocus();
    if (WheelEditHost* host = Host()) {
        host->ChooseWheel(m_panel);
    }
    PopupMenu(m_volumeMenu, event.GetPosition());
}

void wxDrawWindow::OnMenuHigh(wxCommandEvent& /*event*/)
{
    ApplyMenuVolume(kVolumeHigh);
}

void wxDrawWindow::OnMenuMedium(wxCommandEvent& /*event*/)
{
    ApplyMenuVolume(kVolumeMedium);
}

void wxDrawWindow::OnMenuLow(wxCommandEvent& /*event*/)
{
    ApplyMenuVolume(kVolumeLow);
}
