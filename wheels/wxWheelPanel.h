// SPDX-License-Identifier: MIT
#pragma once

#include "HiddenSlots.h"
#include "WheelDisplay.h"
#include "WheelPattern.h"
#include "WheelTrack.h"

#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>

class wxDrawWindow;
class wxTextCtrl;

// One wheel on the screen: the drawing, sixteen slot-count labels and the
// loop count box, loaded from the layout "wheel_panel". The panel keeps its
// own WheelDisplay and the WheelTrack that stores this wheel's samples and
// volumes in step. Playback plays a track of its own, built from the rhythm
// value the frame takes of the panels; the panel shows where playback has
// the wheel (ShowTurns).
//
// Two orders of slots meet here: icon lists are in wheel order (the
// display's), sample and volume lists in play order (the track's); a single
// slot from a hit test is a wheel position, which the track converts.
class wxWheelPanel : public wxPanel
{
public:
    explicit wxWheelPanel(wxWindow* parent);

    virtual bool IsFinished();
    virtual bool SetSlotIcons(const wxArrayInt& icons);
    virtual bool GetSlotIcons(wxArrayInt& out);
    virtual bool SetSlotSounds(const wxArrayInt& samples);
    virtual bool GetSlotSounds(wxArrayInt& out);
    virtual bool SetSlotVolumes(const wxArrayInt& volumes);
    virtual bool GetSlotVolumes(wxArrayInt& out);
    // A smaller count hides the slots beyond it, a larger one shows hidden
    // slots again before it adds rests (see HiddenSlots).
    virtual bool SetSlotCount(const int& n);
    virtual int GetSlotCount();
    // The slots hidden by making the wheel smaller, play order. Setting a
    // rhythm's lists leaves them alone; a file, New, undo and redo set them.
    const std::vector<SlotContent>& GetHiddenSlots() const { return m_hidden.Get(); }
    void SetHiddenSlots(std::vector<SlotContent> hidden) { m_hidden.Set(std::move(hidden)); }
    virtual bool SetLoopCount(const int& n);
    // The loop box's count; while the box holds no count (see
    // LoopCountText), the last count it held or was given, so a rhythm never
    // takes a count the user did not see. −1 without a loop box.
    virtual int GetLoopCount();
    // "" when the loop box holds a count (what the user typed, from 0 up, or
    // any count SetLoopCount gave it, a file's -1 included); else why not,
    // for the user. Such a box is shown in kRefusedLoopColour with the
    // reason as its tooltip.
    wxString GetLoopCountProblem();
    static const wxColour kRefusedLoopColour;
    virtual bool CycleSlotVolume(const int& slot);
    virtual bool SetSlotVolume(const int& volume, const int& slot);
    virtual bool ApplyLoopCount();
    // The turn length: the wheel's slots sound evenly in this many beats.
    // Until the user or SetTurnBeats chooses one, it is the slot count and
    // follows it.
    virtual int GetTurnBeats();
    // 1 to 16 fixes the turn length; kTurnFollowsSlots lets it follow the
    // slot count again. False for anything else, changing nothing.
    virtual bool SetTurnBeats(const int& beats);
    // True once a turn length has been chosen.
    virtual bool IsTurnBeatsSet();
    // Back to the first slot, the last beat number still on show.
    virtual bool Rewind();
    // The wheel shows no beat number (playback was stopped).
    void ClearBeat();
    // Swing in percent of a slot, 0 to 75: every second slot of a turn
    // sounds that much late. Playing, it takes effect from the next turn.
    int GetSwing() const { return m_swing; }
    // False for a swing outside 0..75, changing nothing.
    bool SetSwing(int percent);

    // The picture turned by itself: the beat length, then the time since
    // the previous step of the picture.
    bool SetBeatSeconds(double seconds);
    void Advance(double seconds);
    // The picture where playback has the wheel: `turns` turns played of
    // `loops` (WheelDisplay::ShowTurns). The wheel is finished once it rests.
    void ShowTurns(double turns, int loops);
    // True while the wheel's Mute box is ticked: playback keeps it silent.
    bool IsMuted();

    // Grows by one at every change of what the wheel holds (slots, icons,
    // volumes, turn length), so views of the wheels (the strip, the rim
    // marks) can tell cheaply whether to look again.
    unsigned GetChangeCount() const { return m_changeCount; }

    // A palette sound released at screenPos over this panel goes into the
    // slot under it, if there is one (then true).
    bool DropSound(const wxPoint& screenPos, const int& iconIndex, const int& sampleIndex);
    // The wheel position of the slot under a screen point, or -1.
    int SlotAt(const wxPoint& screenPos);

    // One slot by wheel position: icon, sample and volume together. Setting
    // a slot outside the ring changes nothing and answers false.
    WheelSlot GetSlot(int position);
    bool SetSlot(int position, const WheelSlot& slot);
    // The visible slots in play order, and a list of as many put back; a list
    // of another length changes nothing and answers false. Neither is an
    // edit of the user's: the caller tells it.
    SlotPattern GetPattern();
    bool SetPattern(const SlotPattern& pattern);

    // Where the wheel's samples and volumes are kept (m_slotStore, unless a
    // test hands the panel a track of its own); the panel never plays it.
    WheelTrack* m_track;
    WheelTrack m_slotStore;
    WheelDisplay m_display;
    wxDrawWindow* m_drawWindow;
    int m_slotCount;
    // True while the wheel is not turning.
    bool m_finished;
    // The chosen turn length, or kTurnFollowsSlots.
    int m_turnBeats;
    // The count the loop box last held or was given.
    int m_loopCount;
    // What SetLoopCount last put in the loop box, and its count, until the
    // user types there: such a text is a count whatever LoopCountText says.
    wxString m_givenLoopText;
    int m_givenLoopCount = 0;
    int m_swing = 0;
    HiddenSlots m_hidden;
    unsigned m_changeCount = 0;

private:
    // The visible slots in play order.
    std::vector<SlotContent> VisibleSlots();
    // Picture and track to n slots, hiding or showing slots at the end.
    void ResizeSlots(int n);
    wxTextCtrl* FindLoopBox();
    // The count a loop box text stands for ("" and count set), or why it
    // stands for none: the text SetLoopCount gave the box is its count; what
    // the user types must be a count from 0 up (LoopCountText).
    wxString CheckLoopBox(const wxString& text, int& count) const;
    // Marks the loop box while it holds no count, and notes a count it holds.
    void ShowLoopCountState();
    // The user typed in the loop count box: marks it, then tells the edit.
    void OnLoopText(wxCommandEvent& event);
    void RefreshBoth();
    // Shows the turn length in its field.
    void ShowTurnBeats();
    void OnTurnBeats(wxSpinEvent& event);
    void ShowSwing();
    void OnSwing(wxSpinEvent& event);
    void OnMute(wxCommandEvent& event);
    void RefreshDrawing();
    // The label of a slot count, null when the layout has none.
    wxWindow* FindCountLabel(int count);
    // The count whose label is on or just around a panel point, or 0.
    int CountLabelAt(const wxPoint& point);
    // The blue frame around the label of the chosen count.
    void DrawCountHighlight(wxDC& dc, const int& count);

    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxDECLARE_ABSTRACT_CLASS(wxWheelPanel);
    wxDECLARE_EVENT_TABLE();
};
