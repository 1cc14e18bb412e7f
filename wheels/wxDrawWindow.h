#pragma once

#include "WheelPicture.h"

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

class WheelDisplay;
class wxWheelPanel;

// The window that shows one wheel. It paints the panel's WheelDisplay and
// turns clicks on a slot into volume changes on the panel: a left click
// steps the slot's volume, a right press offers the three volumes in a menu.
class wxDrawWindow : public wxWindow
{
public:
    wxDrawWindow(wxWheelPanel* parent, WheelDisplay* display);
    ~wxDrawWindow() override;

    // The display drawn; it belongs to the parent panel.
    WheelDisplay* m_display;
    // The parent panel, which receives the volume changes.
    wxWheelPanel* m_panel;
    // Loaded from "volume_popup_menu"; null when the layout lacks it.
    wxMenu* m_volumeMenu;
    // The slot found by the last left release or right press, -1 for none.
    int m_hitSlot;

    // After the display turned: repaints the turning part of the wheel, and
    // only when the picture changed.
    void ShowTurn();

protected:
    // The panel's layout gives the real size.
    wxSize DoGetBestSize() const override;

private:
    // Caches of the picture; constructed after the colours and font are set.
    WheelPicture m_picture;

    void HitTestAt(const wxPoint& position);
    void ApplyMenuVolume(int volume);

    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMenuHigh(wxCommandEvent& event);
    void OnMenuMedium(wxCommandEvent& event);
    void OnMenuLow(wxCommandEvent& event);

    wxDECLARE_ABSTRACT_CLASS(wxDrawWindow);
    wxDECLARE_EVENT_TABLE();
};
