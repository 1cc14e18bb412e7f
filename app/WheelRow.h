// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"
#include "SoundDrag.h"
#include "WheelEditHost.h"
#include "WheelPattern.h"

#include <functional>
#include <vector>

class RhythmSession;
class wxCommandEvent;
class wxGridSizer;
class wxPoint;
class wxSoundPalette;
class wxUpdateUIEvent;
class wxWheelPanel;
class wxWindow;

// The row of wheels under the palette: one wxWheelPanel for every wheel the
// session shows, added and taken away as its wheel count changes, and the
// rims' marks of the slots where wheels meet. It is what a wheel asks for
// (WheelEditHost): the palette, the wheel the Edit menu acts on, the
// keyboard moving between wheels and a slot dragged from one wheel to
// another. A sound dropped from the palette, a dragged slot, the wheel
// commands of the Edit menu and of a wheel's own menu and the wheel count of
// the Options menu and the control panel's choice are session commands.
class WheelRow : public WheelEditHost, public SessionObserver
{
public:
    // The panels go into `parent` and are laid out by GetSizer(); the menus
    // and controls of `parent` that choose wheel commands and wheel counts
    // are handled here. sampleName: the palette's name of a sample.
    WheelRow(wxWindow& parent, RhythmSession& session, wxSoundPalette& palette,
             std::function<wxString(int)> sampleName);
    ~WheelRow() override;
    WheelRow(const WheelRow&) = delete;
    WheelRow& operator=(const WheelRow&) = delete;

    // The row's sizer, for the window's layout.
    wxGridSizer* GetSizer() const { return m_sizer; }
    // The panels of the wheels shown, first wheel first.
    const std::vector<wxWheelPanel*>& GetPanels() const { return m_panels; }
    // The wheel the Edit menu's wheel commands act on: the one that had the
    // keyboard or a right click last, else the first.
    wxWheelPanel* GetSelectedWheel();
    // While a slot is dragged, true.
    bool IsDraggingSlot() const { return m_dragSource != nullptr; }
    // A palette sound released at screen point `screen` goes into the slot
    // under it, if any.
    void DropSound(const wxPoint& screen, const WheelSlot& slot);
    // Gives the mouse back if a slot is being dragged.
    void EndDrag();

    // What a wheel asks (WheelEditHost).
    wxSoundPalette* GetPalette() override { return &m_palette; }
    wxString GetSampleName(int sample) override { return m_sampleName(sample); }
    void ChooseWheel(wxWheelPanel* panel) override { m_selected = panel; }
    bool FocusWheel(wxWheelPanel* panel, int delta) override;
    void BeginSlotDrag(wxWheelPanel* panel, int slot) override;

    // What the session tells the row.
    void WheelChanged(int wheel) override;
    void WheelCountChanged() override;
    void RhythmReplaced() override;

private:
    // The position of panel in the row, -1 for none of its panels.
    int IndexOf(const wxWheelPanel* panel) const;
    void AddPanel();
    // As many panels as the session shows wheels, and the choice to match.
    void ShowWheelCount();
    // The rims mark the slots where the wheels meet.
    void MarkMeetings();
    // Releases a slot drag at screen point `screen`: a move, or a copy.
    void DropSlot(const wxPoint& screen, bool copy);
    void OnWheelCommand(wxCommandEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);

    wxWindow& m_parent;
    RhythmSession& m_session;
    wxSoundPalette& m_palette;
    std::function<wxString(int)> m_sampleName;
    wxGridSizer* m_sizer = nullptr;
    std::vector<wxWheelPanel*> m_panels;
    wxWheelPanel* m_selected = nullptr;
    // A slot dragged to another (or the same) wheel: the slot it carries,
    // a position of m_dragSource.
    SoundDrag m_slotDrag;
    wxWheelPanel* m_dragSource = nullptr;
    int m_dragSlot = -1;
};
