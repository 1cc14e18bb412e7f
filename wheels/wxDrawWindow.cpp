#include "wxDrawWindow.h"

#include "RhythmEditEvent.h"
#include "SlotVolume.h"
#include "WheelDisplay.h"
#include "wxWheelPanel.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

namespace {

constexpr int kBestSide = 50;
constexpr unsigned char kBackgroundGrey = 68;
constexpr unsigned char kForegroundWhite = 255;
const wxColour kBackground(kBackgroundGrey, kBackgroundGrey, kBackgroundGrey);

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(wxDrawWindow, wxWindow);

wxBEGIN_EVENT_TABLE(wxDrawWindow, wxWindow)
    EVT_PAINT(wxDrawWindow::OnPaint)
    EVT_LEFT_UP(wxDrawWindow::OnLeftUp)
    EVT_RIGHT_DOWN(wxDrawWindow::OnRightDown)
    EVT_MENU(XRCID("menu_high"), wxDrawWindow::OnMenuHigh)
    EVT_MENU(XRCID("menu_medium"), wxDrawWindow::OnMenuMedium)
    EVT_MENU(XRCID("menu_low"), wxDrawWindow::OnMenuLow)
wxEND_EVENT_TABLE()

wxDrawWindow::wxDrawWindow(wxWheelPanel* parent, WheelDisplay* display)
    // A new size moves the centre, and so the whole picture.
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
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
    m_volumeMenu = wxXmlResource::Get()->LoadMenu(wxT("volume_popup_menu"));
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
    if (m_hitSlot != -1 && m_panel && m_panel->SetSlotVolume(volume, m_hitSlot)) {
        SendRhythmEdit(*this);
    }
}

void wxDrawWindow::ShowTurn()
{
    const wxSize size = GetClientSize();
    if (m_display && m_picture.Changed(*m_display, size)) {
        RefreshRect(m_display->TurningArea(size), false);
    }
}

void wxDrawWindow::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    if (m_display) {
        m_picture.Paint(dc, *m_display, GetClientSize(), GetUpdateRegion().GetBox());
    }
}

void wxDrawWindow::OnLeftUp(wxMouseEvent& event)
{
    HitTestAt(event.GetPosition());
    if (m_hitSlot != -1 && m_panel && m_panel->CycleSlotVolume(m_hitSlot)) {
        SendRhythmEdit(*this);
    }
}

void wxDrawWindow::OnRightDown(wxMouseEvent& event)
{
    HitTestAt(event.GetPosition());
    if (m_hitSlot != -1 && m_volumeMenu) {
        PopupMenu(m_volumeMenu, event.GetPosition());
    }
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
