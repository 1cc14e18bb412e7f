// SPDX-License-Identifier: MIT
#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>

#include <functional>

class wxDragPicture;
class wxWindow;

// A sound carried under the mouse, from the palette or from a wheel's slot:
// its picture follows the mouse while one window holds the mouse, and the
// release is handed on with the screen point where the button went up. What
// lies under that point is for the caller to find.
class SoundDrag : public wxEvtHandler
{
public:
    // The screen point of the release, and whether Ctrl was down then.
    using Release = std::function<void(const wxPoint& screen, bool ctrlDown)>;

    SoundDrag() = default;
    ~SoundDrag() override;
    SoundDrag(const SoundDrag&) = delete;
    SoundDrag& operator=(const SoundDrag&) = delete;

    // Shows `bitmap` under the mouse, its point `hotspot` at screen point
    // `start`; `holder` hears the mouse until the button is let go, and then
    // `release` is called. A drag already on ends first, dropping nothing.
    // False, with no drag, for a bitmap that is not ok: there is nothing to
    // show and nothing to carry.
    bool Begin(wxWindow& holder, const wxBitmap& bitmap, const wxPoint& hotspot, const wxPoint& start,
               Release release);

    // Ends the drag, if one is on, without a drop.
    void End();

    bool IsOn() const { return m_picture != nullptr; }

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxWindow* m_holder = nullptr;
    wxDragPicture* m_picture = nullptr;
    Release m_release;
};
