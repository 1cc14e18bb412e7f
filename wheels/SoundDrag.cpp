// SPDX-License-Identifier: MIT
#include "SoundDrag.h"

#include "wxDragPicture.h"

#include <wx/window.h>

SoundDrag::~SoundDrag()
{
    End();
}

bool SoundDrag::Begin(wxWindow& holder, const wxBitmap& bitmap, const wxPoint& hotspot, const wxPoint& start,
                      Release release)
{
    End();
    if (!bitmap.IsOk()) {
        return false;
    }
    m_holder = &holder;
    m_release = std::move(release);
    m_picture = new wxDragPicture(&holder, bitmap, hotspot);
    // The holder hears the mouse until the button is let go, wherever it
    // goes; these handlers come before the holder's own.
    holder.Bind(wxEVT_MOTION, &SoundDrag::OnMotion, this);
    holder.Bind(wxEVT_LEFT_UP, &SoundDrag::OnLeftUp, this);
    holder.Bind(wxEVT_MOUSE_CAPTURE_LOST, &SoundDrag::OnCaptureLost, this);
    holder.CaptureMouse();
    m_picture->MoveTo(start);
    return true;
}

void SoundDrag::End()
{
    if (m_picture == nullptr) {
        return;
    }
    m_picture->Hide();
    m_picture->Destroy();
    m_picture = nullptr;
    m_holder->Unbind(wxEVT_MOTION, &SoundDrag::OnMotion, this);
    m_holder->Unbind(wxEVT_LEFT_UP, &SoundDrag::OnLeftUp, this);
    m_holder->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &SoundDrag::OnCaptureLost, this);
    // Ending a drag gives the mouse back, which only the holder may do; a
    // holder that lost it already just drops the picture.
    if (m_holder->HasCapture()) {
        m_holder->ReleaseMouse();
    }
    m_holder = nullptr;
}

void SoundDrag::OnMotion(wxMouseEvent& event)
{
    if (m_picture != nullptr && event.Dragging()) {
        m_picture->MoveTo(m_holder->ClientToScreen(event.GetPosition()));
    }
}

void SoundDrag::OnLeftUp(wxMouseEvent& event)
{
    const wxPoint screen = m_holder->ClientToScreen(event.GetPosition());
    const Release release = std::move(m_release);
    m_release = nullptr;
    End();
    if (release) {
        release(screen, event.ControlDown());
    }
}

void SoundDrag::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse during the drag (a dialog, the window
    // manager): the release will never come, so the drag ends without a drop.
    m_release = nullptr;
    End();
}
