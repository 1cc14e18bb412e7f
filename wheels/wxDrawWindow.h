// SPDX-License-Identifier: MIT
#pragma once

#include "WheelPicture.h"

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "WheelPattern.h"

class WheelDisplay;
class WheelEditHost;
class wxWheelPanel;

// The window that shows one wheel. It paints the panel's WheelDisplay and
// turns clicks on a slot into volume changes on the panel: a left click
// steps the slot's volume, a right press offers the three volumes and the
// wheel commands in a menu. Dragging a slot hands its sound to the host's
// drag (WheelEditHost). With the keyboard it keeps a selected slot, marked
// while it has the focus, and edits it (see OnKeyDown and OnChar).
class wxDrawWindow : public wxWindow
{
public:
    wxDrawWindow(wxWheelPanel* parent, WheelDisplay* display);
    ~wxDrawWindow() override;

    // The display drawn; it belongs to the parent panel.
    WheelDisplay* m_display;
    // The parent panel, which receives the volume changes.
    wxWheelPanel* m_panel;
    // Loaded from "volume_popup_menu" on the first right press on a slot;
    // null before that, and when the layout lacks it.
    wxMenu* m_volumeMenu;
    // The slot found by the last left release or right press, -1 for none.
    int m_hitSlot;
    // The slot the keyboard edits, in play order (0 sounds first).
    int m_selectedStep = 0;

    // The selected slot as a wheel position, within the ring.
    int GetSelectedPosition();
    // "Wheel 2, slot 3 of 8: Snare, high": what a screen reader announces.
    wxString DescribeSelectedSlot();

    // After the display turned: draws the turning part of the wheel on the
    // window at once, and only when the picture changed.
    void ShowTurn();
    // How many turns ShowTurn has put on the window.
    int TurnsDrawn() const { return m_turnsDrawn; }

protected:
    // The panel's layout gives the real size.
    wxSize DoGetBestSize() const override;

private:
    // Caches of the picture; constructed after the colours and font are set.
    WheelPicture m_picture;

    void HitTestAt(const wxPoint& position);
    void ApplyMenuVolume(int volume);
    // Puts a slot into the selected one and tells the edit when it changed.
    void EditSelected(const WheelSlot& slot);
    void SelectStep(int step);
    void UpdateAccessibleName();
    void DrawFocusMark(wxDC& dc);
    // The picture's part `area`, with the focus mark while the wheel has the
    // keyboard.
    void PaintPicture(wxDC& dc, const wxRect& area);

    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMenuHigh(wxCommandEvent& event);
    void OnMenuMedium(wxCommandEvent& event);
    void OnMenuLow(wxCommandEvent& event);

    WheelEditHost* Host();

    // The slot a left press went down on, until the drag starts or the
    // button comes up; -1 for none.
    int m_pressSlot = -1;
    wxPoint m_pressPoint;
    // True from a drag's start until the next press: its release is not a click.
    bool m_dragged = false;
    int m_turnsDrawn = 0;

    wxDECLARE_ABSTRACT_CLASS(wxDrawWindow);
    wxDECLARE_EVENT_TABLE();
};
