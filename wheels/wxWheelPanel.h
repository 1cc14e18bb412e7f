// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"
#include "WheelDisplay.h"
#include "WheelPattern.h"

#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>

class RhythmSession;
class WheelEditHost;
struct WheelRhythm;
class wxDrawWindow;
class wxTextCtrl;

// One wheel on the screen: the drawing, sixteen slot-count labels and the
// loop count box, loaded from the layout "wheel_panel". The panel is a view
// of wheel `wheel` of a RhythmSession: it holds no rhythm of its own, draws
// from a WheelDisplay refilled from the session whenever the session tells
// it the wheel changed, and turns every edit of the user's on it (a dropped
// sound, a volume, a slot count, a loop count, the turn length, the swing,
// the mute box) into one call of the session.
//
// Two orders of slots meet here: icon lists are in wheel order (the
// display's), sample and volume lists in play order (the rhythm's); a single
// slot from a hit test is a wheel position, as the session takes it.
class wxWheelPanel : public wxPanel, public SessionObserver
{
public:
    // Shows wheel `wheel` of `session`, which must outlive the panel.
    wxWheelPanel(wxWindow* parent, RhythmSession& session, int wheel);
    ~wxWheelPanel() override;

    RhythmSession& GetSession() { return m_session; }
    int GetWheelIndex() const { return m_wheel; }

    virtual bool IsFinished();
    // The wheel's lists as the session holds them.
    virtual bool GetSlotIcons(wxArrayInt& out);
    virtual bool GetSlotSounds(wxArrayInt& out);
    virtual bool GetSlotVolumes(wxArrayInt& out);
    // An edit: a smaller count hides the slots beyond it, a larger one shows
    // hidden slots again before it adds rests (see HiddenSlots).
    virtual bool SetSlotCount(const int& n);
    virtual int GetSlotCount();
    // The wheel's loop count in the session. While the box holds a text that
    // is no count (see LoopCountText), the session keeps the last count the
    // box held, so a rhythm never takes a count the user did not see.
    virtual int GetLoopCount();
    // "" when the loop box holds a count (what the user typed, from 0 up, or
    // any count the session gave it, a file's -1 included); else why not,
    // for the user. Such a box is shown in kRefusedLoopColour with the
    // reason as its tooltip.
    wxString GetLoopCountProblem();
    static const wxColour kRefusedLoopColour;
    // Edits of one slot (a wheel position).
    virtual bool CycleSlotVolume(const int& slot);
    virtual bool SetSlotVolume(const int& volume, const int& slot);
    // Playback starts: the picture takes the box's count. False when the
    // box holds no count.
    virtual bool ApplyLoopCount();
    // The turn length: the wheel's slots sound evenly in this many beats;
    // the slot count until one is chosen.
    virtual int GetTurnBeats();
    // An edit: 1 to 16 fixes the turn length; kTurnFollowsSlots lets it
    // follow the slot count again. False for anything else, changing nothing.
    virtual bool SetTurnBeats(const int& beats);
    // True once a turn length has been chosen.
    virtual bool IsTurnBeatsSet();
    // Back to the first slot, the last beat number still on show.
    virtual bool Rewind();
    // The wheel shows no beat number (playback was stopped).
    void ClearBeat();
    // Swing in percent of a slot, 0 to 75: every second slot of a turn
    // sounds that much late. Playing, it takes effect from the next turn.
    int GetSwing() const;
    // An edit; false for a swing outside 0..75, changing nothing.
    bool SetSwing(int percent);
    // True while the wheel is muted (its Mute box is ticked).
    bool IsMuted() const;

    // The picture turned by itself: the beat length, then the time since
    // the previous step of the picture.
    bool SetBeatSeconds(double seconds);
    void Advance(double seconds);
    // The picture where playback has the wheel: `turns` turns played of
    // `loops` (WheelDisplay::ShowTurns). The wheel is finished once it rests.
    void ShowTurns(double turns, int loops);

    // Grows by one at every change of what the wheel holds or shows (slots,
    // icons, volumes, turn length, a rewind), so a caller can tell cheaply
    // whether to look again.
    unsigned GetChangeCount() const { return m_changeCount; }

    // A palette sound released at screenPos over this panel goes into the
    // slot under it, if there is one (then true).
    bool DropSound(const wxPoint& screenPos, const int& iconIndex, const int& sampleIndex);
    // The wheel position of the slot under a screen point, or -1.
    int SlotAt(const wxPoint& screenPos);

    // One slot by wheel position: icon, sample and volume together. Setting
    // one is an edit; a slot outside the ring changes nothing and answers
    // false.
    WheelSlot GetSlot(int position);
    bool SetSlot(int position, const WheelSlot& slot);
    // The visible slots in play order.
    SlotPattern GetPattern();
    // The picture shows `pattern` (play order, as many slots as the wheel
    // has) without any edit, until EndPreview or the session's next change
    // of the wheel: a choice being made in a dialog.
    void ShowPreview(const SlotPattern& pattern);
    void EndPreview();

    // The session tells what changed; the panel shows it.
    void WheelChanged(int wheel) override;
    void WheelCountChanged() override;
    void RhythmReplaced() override;
    // The picture follows the transport's tick: turned where playback has
    // the wheel, and back at the pointer once the run ends or stops.
    void TransportMoved() override;

    // What the wheel asks of the row of wheels it sits in (keys, drags, its
    // menu); null while it sits in none.
    void SetEditHost(WheelEditHost* host) { m_editHost = host; }
    WheelEditHost* GetEditHost() const { return m_editHost; }

    WheelDisplay m_display;
    wxDrawWindow* m_drawWindow;
    // True while the wheel is not turning.
    bool m_finished;

private:
    // The wheel as the session holds it now; null once the session has no
    // such wheel (the panel is about to go).
    const WheelRhythm* Wheel() const;
    // Refills the picture and the controls from the session; `replaced`: the
    // loop box shows the session's count whatever it holds.
    void ShowWheel(bool replaced);
    // The loop box shows `loops` as a text of the program's.
    void ShowLoops(int loops);
    wxTextCtrl* FindLoopBox();
    // The count a loop box text stands for ("" and count set), or why it
    // stands for none: the text the session gave the box is its count; what
    // the user types must be a count from 0 up (LoopCountText).
    wxString CheckLoopBox(const wxString& text, int& count) const;
    // Marks the loop box while it holds no count.
    void ShowLoopCountState();
    // The user typed in the loop count box: marks it, and sends a count.
    void OnLoopText(wxCommandEvent& event);
    // Shows the turn length in its field.
    void ShowTurnBeats();
    void OnTurnBeats(wxSpinEvent& event);
    void ShowSwing();
    void OnSwing(wxSpinEvent& event);
    void ShowMute();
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

    RhythmSession& m_session;
    const int m_wheel;
    // The slot count the picture shows, for the label's frame.
    int m_shownCount = 0;
    // The count the loop box stands for, as last shown or sent.
    int m_shownLoops = 0;
    // What the session last put in the loop box, and its count, until the
    // user types there: such a text is a count whatever LoopCountText says.
    wxString m_givenLoopText;
    int m_givenLoopCount = 0;
    unsigned m_changeCount = 0;
    WheelEditHost* m_editHost = nullptr;

    wxDECLARE_ABSTRACT_CLASS(wxWheelPanel);
    wxDECLARE_EVENT_TABLE();
};
