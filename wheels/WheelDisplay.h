// SPDX-License-Identifier: MIT
#pragma once

#include "Drawable.h"
#include "Steppable.h"

#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>

#include <vector>

class CircleStamps;

// The model behind one wheel picture: slots with icon number and volume in
// wheel order, the number of turns, and the turning state (angle, turn, beat
// number). Geometry and hit testing read only the size of the device context.
class WheelDisplay : public Drawable, public Steppable
{
public:
    WheelDisplay();
    ~WheelDisplay() override;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;

    // The whole picture: the layer that does not turn, then the turning one.
    void Draw(wxDC& dc) override;
    // The same picture in one area of dc, on a ground of its own, leaving the
    // rest of dc as it is: a picture of several wheels side by side.
    void DrawIn(wxDC& dc, const wxRect& area, const wxColour& ground);
    // Background, direction arrow, ring and pointer: what a window of one
    // size shows whatever the wheel holds or how far it has turned.
    void DrawStaticLayer(wxDC& dc);
    // Beat number and slots, drawn over the static layer.
    void DrawTurning(wxDC& dc);
    // Where the turning layer can draw for a window of this size: the slots,
    // their rings and rim marks, and the beat number under the pointer.
    wxRect TurningArea(const wxSize& size) const;
    // Everything the turning layer is drawn from for a window of this size,
    // at pixel resolution (slot centres and marker corners, not the angle):
    // two equal keys mean two identical pictures.
    std::vector<int> PictureKey(const wxSize& size);

    bool Step(double seconds) override;
    bool Rewind() override;
    // Shows the wheel where playback has it: `turns` turns done (the
    // fraction is the current turn's share of its time) of `loops`. Angle,
    // turn and beat number follow as Step would have turned them, the swing
    // included; a new swing starts with a turn. The slot whose step sounds is
    // ringed. At `loops` turns or more the wheel rests at its pointer,
    // showing the last beat number, and false is answered.
    bool ShowTurns(double turns, int loops);

    virtual int GetSlotCount();
    virtual bool SetSlotCount(const int& n);
    virtual bool SetIcon(const int& icon, const int& slot);
    virtual int GetIcon(const int& slot);
    virtual bool SetVolume(const int& volume, const int& slot);
    virtual bool CycleVolume(const int& slot);
    virtual int GetVolume(const int& slot);
    virtual bool SetIcons(const wxArrayInt& icons);
    virtual bool GetIcons(wxArrayInt& out);
    virtual bool SetVolumes(const wxArrayInt& volumes);
    virtual bool GetVolumes(wxArrayInt& out);
    virtual int GetLoopCount();
    // Counts above kMaxLoopCount are kept as kMaxLoopCount.
    virtual bool SetLoopCount(const int& n);
    virtual int GetPass();
    // The beat under the pointer, from 1. Rewind keeps it, so the last beat
    // of a run stays on show until the next Step; 0 on a new wheel, on
    // another ring, and after ClearBeat.
    virtual long long GetBeat();
    void ClearBeat();
    virtual double GetAngle();
    virtual bool SetAngle(const double& degrees);
    virtual double GetBeatSeconds();
    virtual bool SetBeatSeconds(const double& seconds);

    // Swing in percent: the wheel turns so that every slot passes the pointer
    // when it sounds, slots 1, 3, 5… of a turn late by that share of a slot
    // (the turn slows before them and catches up after). While turning, a new
    // swing takes effect at the next turn, as it does in the sound.
    void SetSwing(int percent);
    int GetSwing() const { return m_swing; }

    // Which steps (play order) sound together with a step of another wheel:
    // those slots carry a mark outside the ring. False when nothing changed.
    bool SetCoincidentSteps(const std::vector<bool>& steps);
    // True when the slot at wheel position i carries that mark.
    bool IsCoincidentSlot(int slot) const;
    virtual void DrawRimMark(wxDC& dc, const wxPoint& centre, const int& ringRadius, const double& phi);

    // A muted wheel's slots are drawn dimmed; the ring, the pointer, the
    // sounding slot's ring and the rim marks keep their colours.
    void SetDimmed(bool dimmed) { m_dimmed = dimmed; }
    bool IsDimmed() const { return m_dimmed; }

    // The slot (wheel position) sounding now is ringed; -1 for none. Rewind
    // clears it.
    void SetSoundingSlot(int slot) { m_soundingSlot = slot; }
    int GetSoundingSlot() const { return m_soundingSlot; }
    virtual void DrawSoundingRing(wxDC& dc, const wxPoint& pos, const int& ringRadius);
    // While set, the sounding ring and the rim marks are stamped from these
    // (same pixels, less work); null draws them as vector circles, as
    // pictures and prints want.
    void SetCircleStamps(CircleStamps* stamps) { m_circleStamps = stamps; }

    // How far outside the ring the centre of a rim mark lies, and its radius.
    static constexpr int kRimMarkDistance = 7;
    static constexpr int kRimMarkRadius = 3;

    virtual int HitTest(const wxPoint& pt, wxDC& dc);
    virtual void GetCentre(wxDC& dc, int& x, int& y);
    virtual int GetRadius(wxDC& dc);
    virtual double Distance(const wxPoint& a, const wxPoint& b);
    virtual void DrawRing(wxDC& dc);
    virtual void DrawPointer(wxDC& dc);
    virtual void DrawBeatNumber(wxDC& dc);
    // The same for a window of `size` with a font of this character width,
    // drawn in whatever dc is given (a part of the picture, say).
    void DrawBeatNumberAt(wxDC& dc, const wxSize& size, double charWidth);
    // Where DrawBeatNumberAt puts the text of the current beat for a text of
    // this extent.
    wxRect BeatNumberRect(const wxSize& size, double charWidth, const wxSize& textExtent) const;
    wxString BeatText() const;
    virtual void DrawDirectionArrow(wxDC& dc);
    virtual void DrawSlots(wxDC& dc);
    virtual void DrawSlotMarker(wxDC& dc, const wxPoint& pos, const double& angle, const int& ringRadius,
                                const int& volume);
    virtual void DrawSlotIcon(wxDC& dc, const int& icon, const wxPoint& pos, const double& angle,
                              const int& ringRadius);

    // The same geometry for a drawing area of the given size, without a
    // device context: what HitTest, GetCentre and GetRadius answer for it.
    wxPoint CentreOf(const wxSize& size) const;
    int RadiusOf(const wxSize& size) const;
    int RingRadiusOf(const wxSize& size) const;
    // Distance of every slot centre from the wheel centre for a ring radius.
    int SlotDistance(const int& ringRadius) const;
    // Centre of the slot whose direction is phi degrees (the wheel's angle
    // plus 360/n per slot, added up slot by slot).
    wxPoint SlotCentre(const wxPoint& centre, const int& slotDistance, const double& phi) const;
    int HitTestIn(const wxPoint& pt, const wxSize& size) const;

    // Degrees to radians, held as the single-precision rounding of 0.017453292:
    // slot centres are truncated to whole pixels and this value decides them.
    static constexpr double kRadiansPerDegree = 0.01745329238474369;

protected:
    // The size the parts are drawn for: the area of DrawIn while it draws,
    // else the device context's.
    wxSize AreaSize(wxDC& dc) const;
    // The parts that do not turn: arrow, ring and pointer.
    void DrawParts(wxDC& dc);

    int m_slotCount;
    int m_loopCount;
    int m_pass;
    long long m_beat;
    wxArrayInt m_icons;
    wxArrayInt m_volumes;
    double m_angle;
    double m_beatSeconds;
    std::vector<bool> m_coincidentSteps;
    int m_soundingSlot = -1;
    bool m_dimmed = false;
    wxSize m_areaSize;
    int m_swing = 0;
    int m_nextSwing = 0;
    CircleStamps* m_circleStamps = nullptr;

private:
    void DrawCircle(wxDC& dc, const wxPen& pen, const wxBrush& brush, const wxPoint& centre, int radius);
    // Slots turned past the pointer (with the fraction of the current one)
    // from the slot time within a turn and back, under the current swing.
    double SlotsAtTime(double slotTime) const;
    double TimeAtSlots(double slots) const;
};
