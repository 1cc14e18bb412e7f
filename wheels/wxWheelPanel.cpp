// SPDX-License-Identifier: MIT
#include "wxWheelPanel.h"

#include "LoopCountText.h"
#include "RhythmEditEvent.h"
#include "SlotVolume.h"
#include "WheelTrack.h"
#include "wxDrawWindow.h"

#include <wx/brush.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <vector>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

constexpr int kHighlightPenWidth = 2;

// Made on first use and kept, like the wheel's own pens.
struct HighlightTools
{
    wxPen framePen{wxColour(wxT("BLUE")), kHighlightPenWidth, wxPENSTYLE_SOLID};
    wxBrush hollowBrush{wxColour(wxT("BLACK")), wxBRUSHSTYLE_TRANSPARENT};
};

HighlightTools& GetHighlightTools()
{
    static HighlightTools* tools = new HighlightTools;
    return *tools;
}

// The name a screen reader announces for a field whose label beside it says
// too little on its own.
void SetAccessibleName(wxWindow* window, const char* name)
{
#ifdef __WXGTK__
    if (window != nullptr && window->GetHandle() != nullptr) {
        atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(window->GetHandle())), name);
    }
#else
    (void)window;
    (void)name;
#endif
}

wxString CountLabelName(int count)
{
    return wxString::Format(wxT("static_%d"), count);
}

// The count labels' ids, looked up once: the panel paints at every tick of a
// turning wheel.
int CountLabelId(int count)
{
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (int n = kMinSlotCount; n <= kMaxSlotCount; ++n) {
            all.push_back(XRCID(CountLabelName(n)));
        }
        return all;
    }();
    return count >= kMinSlotCount && count <= kMaxSlotCount ? ids[static_cast<size_t>(count - kMinSlotCount)]
                                                           : wxID_NONE;
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(wxWheelPanel, wxPanel);

// Light enough for the text to stay readable.
const wxColour wxWheelPanel::kRefusedLoopColour(255, 170, 170);

wxBEGIN_EVENT_TABLE(wxWheelPanel, wxPanel)
    EVT_PAINT(wxWheelPanel::OnPaint)
    EVT_LEFT_UP(wxWheelPanel::OnLeftUp)
    EVT_SPINCTRL(XRCID("spin_turn_beats"), wxWheelPanel::OnTurnBeats)
    EVT_SPINCTRL(XRCID("spin_swing"), wxWheelPanel::OnSwing)
    EVT_CHECKBOX(XRCID("check_mute"), wxWheelPanel::OnMute)
wxEND_EVENT_TABLE()

wxWheelPanel::wxWheelPanel(wxWindow* parent)
    : m_track(&m_slotStore)
    , m_drawWindow(nullptr)
    , m_slotCount(1)
    , m_finished(true)
    , m_turnBeats(kTurnFollowsSlots)
    , m_loopCount(1)
{
    if (!wxXmlResource::Get()->LoadPanel(this, parent, wxT("wheel_panel"))) {
        // Without its layout the panel still exists, so the wheel can be
        // drawn and the frame's calls land somewhere.
        Create(parent);
    }
    // The panel paints its count frame while its wheel turns beneath (the
    // wheel's repaints reach the panel too): a font and colour of its own,
    // the ones the theme gives now, spare every paint the theme's look-up.
    SetOwnFont(GetFont());
    SetOwnForegroundColour(GetForegroundColour());
    // Nothing erases it but the theme: no erase device context per paint.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    m_drawWindow = new wxDrawWindow(this, &m_display);
    wxXmlResource::Get()->AttachUnknownControl(wxT("window_draw_placeholder"), m_drawWindow);
    SetAccessibleName(FindWindow(XRCID("spin_swing")), "Swing, percent of a slot");
    if (wxTextCtrl* box = FindLoopBox()) {
        GetLoopCount();
        box->Bind(wxEVT_TEXT, &wxWheelPanel::OnLoopText, this);
    }
}

wxTextCtrl* wxWheelPanel::FindLoopBox()
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(XRCID("edit_loop")));
}

void wxWheelPanel::OnLoopText(wxCommandEvent& event)
{
    // From here on the box holds what the user typed, whatever it shows.
    m_givenLoopText.clear();
    // The count is taken (or the box marked) before the edit is told, so the
    // rhythm captured for it holds the box's last valid count, never -1.
    ShowLoopCountState();
    SendRhythmEdit(*this);
    event.Skip();
}

wxString wxWheelPanel::CheckLoopBox(const wxString& text, int& count) const
{
    if (!m_givenLoopText.empty() && text == m_givenLoopText) {
        count = m_givenLoopCount;
        return wxString();
    }
    return LoopCountText::Check(text, count);
}

void wxWheelPanel::ShowLoopCountState()
{
    wxTextCtrl* box = FindLoopBox();
    if (!box) {
        return;
    }
    const wxString problem = CheckLoopBox(box->GetValue(), m_loopCount);
    if (problem.empty()) {
        box->SetBackgroundColour(wxNullColour);
        box->UnsetToolTip();
    } else {
        box->SetBackgroundColour(kRefusedLoopColour);
        box->SetToolTip(problem);
    }
    box->Refresh();
}

void wxWheelPanel::OnMute(wxCommandEvent& event)
{
    // Playback is not the panel's: the box's click goes on up to the window
    // that plays the wheels.
    event.Skip();
}

bool wxWheelPanel::IsMuted()
{
    auto* box = dynamic_cast<wxCheckBox*>(FindWindow(XRCID("check_mute")));
    return box != nullptr && box->GetValue();
}

void wxWheelPanel::RefreshBoth()
{
    ShowTurnBeats();
    Refresh(true);
    RefreshDrawing();
}

void wxWheelPanel::ShowTurnBeats()
{
    auto* spin = dynamic_cast<wxSpinCtrl*>(FindWindow(XRCID("spin_turn_beats")));
    if (spin && spin->GetValue() != GetTurnBeats()) {
        spin->SetValue(GetTurnBeats());
    }
}

int wxWheelPanel::GetTurnBeats()
{
    return m_turnBeats == kTurnFollowsSlots ? m_slotCount : m_turnBeats;
}

bool wxWheelPanel::SetTurnBeats(const int& beats)
{
    if (beats != kTurnFollowsSlots && (beats < kMinTurnBeats || beats > kMaxTurnBeats)) {
        return false;
    }
    m_turnBeats = beats;
    ++m_changeCount;
    ShowTurnBeats();
    return true;
}

bool wxWheelPanel::IsTurnBeatsSet()
{
    return m_turnBeats != kTurnFollowsSlots;
}

void wxWheelPanel::OnTurnBeats(wxSpinEvent& event)
{
    const int beats = event.GetPosition();
    if (beats >= kMinTurnBeats && beats <= kMaxTurnBeats && beats != m_turnBeats) {
        m_turnBeats = beats;
        ++m_changeCount;
        SendRhythmEdit(*this);
    }
}

bool wxWheelPanel::SetSwing(int percent)
{
    if (percent < kMinSwing || percent > kMaxSwing) {
        return false;
    }
    m_swing = percent;
    // The strip and the rim marks follow the swung times.
    ++m_changeCount;
    m_display.SetSwing(percent);
    ShowSwing();
    return true;
}

void wxWheelPanel::ShowSwing()
{
    auto* spin = dynamic_cast<wxSpinCtrl*>(FindWindow(XRCID("spin_swing")));
    if (spin && spin->GetValue() != m_swing) {
        spin->SetValue(m_swing);
    }
}

void wxWheelPanel::OnSwing(wxSpinEvent& event)
{
    const int percent = event.GetPosition();
    if (percent != m_swing && SetSwing(percent)) {
        SendRhythmEdit(*this);
    }
}

void wxWheelPanel::RefreshDrawing()
{
    ++m_changeCount;
    if (m_drawWindow) {
        m_drawWindow->Refresh(true);
    }
}

bool wxWheelPanel::IsFinished()
{
    return m_finished;
}

bool wxWheelPanel::SetSlotIcons(const wxArrayInt& icons)
{
    // The display refuses a list it cannot draw (a damaged file); then
    // nothing changes here either.
    if (!m_display.SetIcons(icons)) {
        return false;
    }
    m_slotCount = static_cast<int>(icons.GetCount());
    RefreshBoth();
    return true;
}

bool wxWheelPanel::GetSlotIcons(wxArrayInt& out)
{
    return m_display.GetIcons(out);
}

bool wxWheelPanel::SetSlotSounds(const wxArrayInt& samples)
{
    return m_track && m_track->SetSounds(samples);
}

bool wxWheelPanel::GetSlotSounds(wxArrayInt& out)
{
    return m_track && m_track->GetSounds(out);
}

bool wxWheelPanel::SetSlotVolumes(const wxArrayInt& volumes)
{
    if (!m_display.SetVolumes(ConvertSlotOrder(volumes))) {
        return false;
    }
    RefreshDrawing();
    return m_track && m_track->SetVolumes(volumes);
}

bool wxWheelPanel::GetSlotVolumes(wxArrayInt& out)
{
    return m_track && m_track->GetVolumes(out);
}

bool wxWheelPanel::SetSlotCount(const int& n)
{
    if (n < kMinSlotCount || n > kMaxSlotCount) {
        return false;
    }
    ResizeSlots(n);
    RefreshBoth();
    return true;
}

std::vector<SlotContent> wxWheelPanel::VisibleSlots()
{
    std::vector<SlotContent> slots;
    const int count = m_display.GetSlotCount();
    for (int step = 0; step < count; ++step) {
        const int position = ConvertSlotIndex(step, count);
        SlotContent slot = SlotContent::Rest();
        slot.icon = m_display.GetIcon(position);
        slot.volume = m_display.GetVolume(position);
        if (m_track) {
            slot.sample = m_track->GetSoundAtStep(step);
        }
        slots.push_back(slot);
    }
    return slots;
}

void wxWheelPanel::ResizeSlots(int n)
{
    const int previous = m_display.GetSlotCount();
    std::vector<SlotContent> slots = VisibleSlots();
    m_hidden.Resize(slots, n);
    m_slotCount = n;
    m_display.SetSlotCount(n);
    if (m_track) {
        m_track->SetSlotCount(n);
    }
    // The steps that came back: what they held when they were hidden.
    for (int step = previous; step < n; ++step) {
        const SlotContent& slot = slots[static_cast<std::size_t>(step)];
        const int position = ConvertSlotIndex(step, n);
        m_display.SetIcon(slot.icon, position);
        m_display.SetVolume(slot.volume, position);
        if (m_track) {
            m_track->SetSoundAtStep(slot.sample, step);
            m_track->SetVolumeAtStep(slot.volume, step);
        }
    }
}

int wxWheelPanel::GetSlotCount()
{
    return m_slotCount;
}

bool wxWheelPanel::SetLoopCount(const int& n)
{
    wxTextCtrl* box = FindLoopBox();
    if (!box) {
        return false;
    }
    // Not an edit of the user's: no text event. A file's count is shown and
    // played as it came, even one below 0 that no one may type (it plays as
    // 0 does), so the file saves back unchanged.
    m_givenLoopText = wxString::Format(wxT("%d"), n);
    m_givenLoopCount = n;
    box->ChangeValue(m_givenLoopText);
    ShowLoopCountState();
    m_loopCount = n;
    return true;
}

int wxWheelPanel::GetLoopCount()
{
    wxTextCtrl* box = FindLoopBox();
    if (!box) {
        return -1;
    }
    CheckLoopBox(box->GetValue(), m_loopCount);
    return m_loopCount;
}

wxString wxWheelPanel::GetLoopCountProblem()
{
    wxTextCtrl* box = FindLoopBox();
    int count = 0;
    return box ? CheckLoopBox(box->GetValue(), count) : wxString("The wheel has no loop box.");
}

bool wxWheelPanel::CycleSlotVolume(const int& slot)
{
    if (!m_display.CycleVolume(slot)) {
        return false;
    }
    if (!m_track || !m_track->CycleVolumeAtPosition(slot)) {
        return false;
    }
    RefreshDrawing();
    return true;
}

bool wxWheelPanel::SetSlotVolume(const int& volume, const int& slot)
{
    if (!m_display.SetVolume(volume, slot)) {
        return false;
    }
    if (!m_track || !m_track->SetVolumeAtPosition(volume, slot)) {
        return false;
    }
    RefreshDrawing();
    return true;
}

bool wxWheelPanel::ApplyLoopCount()
{
    wxTextCtrl* box = FindLoopBox();
    int count = 0;
    if (!box || !CheckLoopBox(box->GetValue(), count).empty()) {
        return false;
    }
    m_finished = false;
    m_display.SetLoopCount(count);
    if (m_track) {
        m_track->SetLoopCount(count);
    }
    return true;
}

bool wxWheelPanel::Rewind()
{
    m_finished = true;
    m_display.Rewind();
    if (m_track) {
        m_track->Rewind();
    }
    RefreshDrawing();
    return true;
}

void wxWheelPanel::ClearBeat()
{
    m_display.ClearBeat();
    RefreshDrawing();
}

bool wxWheelPanel::SetBeatSeconds(double seconds)
{
    return m_display.SetBeatSeconds(seconds);
}

void wxWheelPanel::Advance(double seconds)
{
    if (m_display.Step(seconds)) {
        if (m_drawWindow) {
            m_drawWindow->ShowTurn();
        }
    } else {
        m_finished = true;
    }
}

void wxWheelPanel::ShowTurns(double turns, int loops)
{
    const bool turning = m_display.ShowTurns(turns, loops);
    m_finished = !turning;
    if (m_drawWindow) {
        m_drawWindow->ShowTurn();
    }
}

int wxWheelPanel::SlotAt(const wxPoint& screenPos)
{
    if (!m_drawWindow) {
        return -1;
    }
    wxWindowDC dc(m_drawWindow);
    return m_display.HitTest(m_drawWindow->ScreenToClient(screenPos), dc);
}

WheelSlot wxWheelPanel::GetSlot(int position)
{
    WheelSlot slot;
    slot.icon = m_display.GetIcon(position);
    slot.volume = m_display.GetVolume(position);
    slot.sample = m_track ? m_track->GetSoundAtPosition(position) : -1;
    return slot;
}

bool wxWheelPanel::SetSlot(int position, const WheelSlot& slot)
{
    if (position < 0 || position >= m_slotCount) {
        return false;
    }
    // Icon and sound first: each puts its volume back to high.
    m_display.SetIcon(slot.icon, position);
    m_display.SetVolume(slot.volume, position);
    if (m_track) {
        m_track->SetSoundAtPosition(slot.sample, position);
        m_track->SetVolumeAtPosition(slot.volume, position);
    }
    RefreshDrawing();
    return true;
}

SlotPattern wxWheelPanel::GetPattern()
{
    SlotPattern pattern;
    for (int step = 0; step < m_slotCount; ++step) {
        pattern.push_back(GetSlot(ConvertSlotIndex(step, m_slotCount)));
    }
    return pattern;
}

bool wxWheelPanel::SetPattern(const SlotPattern& pattern)
{
    if (static_cast<int>(pattern.size()) != m_slotCount) {
        return false;
    }
    for (int step = 0; step < m_slotCount; ++step) {
        SetSlot(ConvertSlotIndex(step, m_slotCount), pattern[step]);
    }
    return true;
}

bool wxWheelPanel::DropSound(const wxPoint& screenPos, const int& iconIndex, const int& sampleIndex)
{
    if (!m_drawWindow) {
        return false;
    }
    const int slot = SlotAt(screenPos);
    if (slot != -1) {
        m_display.SetIcon(iconIndex, slot);
        if (m_track) {
            m_track->SetSoundAtPosition(sampleIndex, slot);
        }
    }
    RefreshDrawing();
    return slot != -1;
}

wxWindow* wxWheelPanel::FindCountLabel(int count)
{
    const int id = CountLabelId(count);
    return id == wxID_NONE ? nullptr : FindWindow(id);
}

int wxWheelPanel::CountLabelAt(const wxPoint& point)
{
    for (int n = kMinSlotCount; n <= kMaxSlotCount; ++n) {
        wxWindow* label = FindCountLabel(n);
        if (!label) {
            continue;
        }
        // A quarter of the label's size around it still counts: small
        // numbers are easy to miss, and the layout keeps neighbours further
        // apart than that, so the middle of a gap belongs to no label.
        const wxSize size = label->GetSize();
        if (label->GetRect().Inflate(size.x / 4, size.y / 4).Contains(point)) {
            return n;
        }
    }
    return 0;
}

void wxWheelPanel::DrawCountHighlight(wxDC& dc, const int& count)
{
    wxWindow* label = FindCountLabel(count);
    if (!label) {
        return;
    }
    const wxPoint pos = label->GetPosition();
    const wxSize size = label->GetSize();
    const wxRect frame(pos.x - size.x / 2, pos.y - size.y / 2, 2 * size.x, 2 * size.y);
    // The wheel's repaints reach the panel at every tick while it turns,
    // far from the frame: those need no drawing here.
    const int penWidth = GetHighlightTools().framePen.GetWidth();
    if (GetUpdateRegion().Contains(wxRect(frame).Inflate(penWidth)) == wxOutRegion) {
        return;
    }
    dc.SetPen(GetHighlightTools().framePen);
    dc.SetBrush(GetHighlightTools().hollowBrush);
    dc.DrawRectangle(frame);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void wxWheelPanel::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    DrawCountHighlight(dc, m_slotCount);
}

void wxWheelPanel::OnLeftUp(wxMouseEvent& event)
{
    const int previousCount = m_slotCount;
    int chosenCount = previousCount;
    bool onLabel = false;
    for (int n = kMinSlotCount; n <= kMaxSlotCount && !onLabel; ++n) {
        if (event.GetId() == CountLabelId(n)) {
            chosenCount = n;
            onLabel = true;
        }
    }
    if (!onLabel) {
        wxWindowDC dc(this);
        const wxPoint point(dc.DeviceToLogicalX(event.GetX()), dc.DeviceToLogicalY(event.GetY()));
        const int count = CountLabelAt(point);
        if (count != 0) {
            chosenCount = count;
        }
    }
    if (chosenCount != previousCount) {
        ResizeSlots(chosenCount);
        Refresh(true);
    }
    ShowTurnBeats();
    RefreshDrawing();
    if (m_slotCount != previousCount) {
        SendRhythmEdit(*this);
    }
}
