// SPDX-License-Identifier: MIT
#include "wxWheelPanel.h"

#include "LoopCountText.h"
#include "RhythmSession.h"
#include "SlotVolume.h"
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

wxWheelPanel::wxWheelPanel(wxWindow* parent, RhythmSession& session, int wheel)
    : m_drawWindow(nullptr)
    , m_finished(true)
    , m_session(session)
    , m_wheel(wheel)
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
        box->Bind(wxEVT_TEXT, &wxWheelPanel::OnLoopText, this);
    }
    ShowWheel(true);
    m_session.AddObserver(*this);
}

wxWheelPanel::~wxWheelPanel()
{
    m_session.RemoveObserver(*this);
}

const WheelRhythm* wxWheelPanel::Wheel() const
{
    return m_wheel >= 0 && m_wheel < m_session.GetWheelCount() ? &m_session.GetWheel(m_wheel) : nullptr;
}

void wxWheelPanel::WheelChanged(int wheel)
{
    if (wheel == m_wheel) {
        ShowWheel(false);
    }
}

void wxWheelPanel::WheelCountChanged()
{
    ShowWheel(false);
}

void wxWheelPanel::RhythmReplaced()
{
    ShowWheel(true);
}

void wxWheelPanel::TransportMoved()
{
    const TransportTick& tick = m_session.GetTransport().m_tick;
    const auto wheel = static_cast<size_t>(m_wheel);
    const double turns = wheel < tick.m_turns.size() ? tick.m_turns[wheel] : -1.0;
    // A wheel the run does not play (added while playing) stays still.
    if (turns >= 0.0 && wheel < tick.m_loops.size()) {
        ShowTurns(turns, tick.m_loops[wheel]);
    }
    if (tick.m_moment == TransportTick::Moment::kPlaying) {
        return;
    }
    // Back at the pointer; only a run played to its end leaves the last beat
    // number on show.
    Rewind();
    if (tick.m_moment == TransportTick::Moment::kStopped) {
        ClearBeat();
    }
    Refresh(true);
}

void wxWheelPanel::ShowWheel(bool replaced)
{
    const WheelRhythm* wheel = Wheel();
    if (wheel == nullptr) {
        return;
    }
    const int count = static_cast<int>(wheel->m_icons.size());
    if (count < kMinSlotCount || count > kMaxSlotCount) {
        // Nothing a wheel can draw: the picture stays as it was.
        return;
    }
    if (count != m_display.GetSlotCount()) {
        wxArrayInt icons(wheel->m_icons.begin(), wheel->m_icons.end());
        m_display.SetIcons(icons);
    }
    // Slot by slot: a picture that keeps its count keeps its beat number
    // while the wheel turns.
    for (int position = 0; position < count; ++position) {
        const WheelSlot slot = m_session.GetSlot(m_wheel, position);
        if (m_display.GetIcon(position) != slot.icon) {
            m_display.SetIcon(slot.icon, position);
        }
        m_display.SetVolume(slot.volume, position);
    }
    m_display.SetSwing(wheel->m_swing);
    m_display.SetDimmed(wheel->m_muted);
    if (count != m_shownCount) {
        m_shownCount = count;
        // The frame around the count's label moves.
        Refresh(true);
    }
    ShowTurnBeats();
    ShowSwing();
    ShowMute();
    if (replaced || wheel->m_loopCount != m_shownLoops) {
        ShowLoops(wheel->m_loopCount);
    }
    RefreshDrawing();
}

wxTextCtrl* wxWheelPanel::FindLoopBox()
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(XRCID("edit_loop")));
}

void wxWheelPanel::ShowLoops(int loops)
{
    m_shownLoops = loops;
    wxTextCtrl* box = FindLoopBox();
    if (!box) {
        return;
    }
    // Not an edit of the user's: no text event. A file's count is shown and
    // played as it came, even one below 0 that no one may type (it plays as
    // 0 does), so the file saves back unchanged.
    m_givenLoopText = wxString::Format(wxT("%d"), loops);
    m_givenLoopCount = loops;
    if (box->GetValue() != m_givenLoopText) {
        box->ChangeValue(m_givenLoopText);
    }
    ShowLoopCountState();
}

void wxWheelPanel::OnLoopText(wxCommandEvent& event)
{
    // From here on the box holds what the user typed, whatever it shows.
    m_givenLoopText.clear();
    ShowLoopCountState();
    // Only a count goes to the session; a text that is none stays the box's.
    int count = 0;
    if (wxTextCtrl* box = FindLoopBox(); box && CheckLoopBox(box->GetValue(), count).empty()) {
        m_shownLoops = count;
        m_session.SetLoops(m_wheel, count);
    }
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
    int count = 0;
    const wxString problem = CheckLoopBox(box->GetValue(), count);
    if (problem.empty()) {
        box->SetBackgroundColour(wxNullColour);
        box->SetForegroundColour(wxNullColour);
        box->UnsetToolTip();
    } else {
        box->SetBackgroundColour(kRefusedLoopColour);
        // Dark text on the light red whatever the theme: a dark theme's
        // light text would hardly show on it.
        box->SetForegroundColour(*wxBLACK);
        box->SetToolTip(problem);
    }
    box->Refresh();
}

void wxWheelPanel::ShowMute()
{
    auto* box = dynamic_cast<wxCheckBox*>(FindWindow(XRCID("check_mute")));
    if (box && box->GetValue() != IsMuted()) {
        box->SetValue(IsMuted());
    }
}

void wxWheelPanel::OnMute(wxCommandEvent& event)
{
    m_session.SetMute(m_wheel, event.IsChecked());
}

bool wxWheelPanel::IsMuted() const
{
    const WheelRhythm* wheel = Wheel();
    return wheel != nullptr && wheel->m_muted;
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
    return Wheel() ? m_session.GetTurnBeats(m_wheel) : 1;
}

bool wxWheelPanel::SetTurnBeats(const int& beats)
{
    if (beats != kTurnFollowsSlots && (beats < kMinTurnBeats || beats > kMaxTurnBeats)) {
        return false;
    }
    m_session.SetTurnBeats(m_wheel, beats);
    return true;
}

bool wxWheelPanel::IsTurnBeatsSet()
{
    const WheelRhythm* wheel = Wheel();
    return wheel != nullptr && wheel->m_turnBeats != kTurnFollowsSlots;
}

void wxWheelPanel::OnTurnBeats(wxSpinEvent& event)
{
    const int beats = event.GetPosition();
    const WheelRhythm* wheel = Wheel();
    if (wheel && beats >= kMinTurnBeats && beats <= kMaxTurnBeats && beats != wheel->m_turnBeats) {
        m_session.SetTurnBeats(m_wheel, beats);
    }
}

int wxWheelPanel::GetSwing() const
{
    const WheelRhythm* wheel = Wheel();
    return wheel ? wheel->m_swing : 0;
}

bool wxWheelPanel::SetSwing(int percent)
{
    if (percent < kMinSwing || percent > kMaxSwing) {
        return false;
    }
    m_session.SetSwing(m_wheel, percent);
    return true;
}

void wxWheelPanel::ShowSwing()
{
    auto* spin = dynamic_cast<wxSpinCtrl*>(FindWindow(XRCID("spin_swing")));
    if (spin && spin->GetValue() != GetSwing()) {
        spin->SetValue(GetSwing());
    }
}

void wxWheelPanel::OnSwing(wxSpinEvent& event)
{
    const int percent = event.GetPosition();
    if (percent != GetSwing()) {
        SetSwing(percent);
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

namespace {

bool AppendAll(const std::vector<int>& list, int count, wxArrayInt& out)
{
    for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i) {
        out.Add(list[static_cast<std::size_t>(i)]);
    }
    return true;
}

} // namespace

bool wxWheelPanel::GetSlotIcons(wxArrayInt& out)
{
    const WheelRhythm* wheel = Wheel();
    return wheel && AppendAll(wheel->m_icons, static_cast<int>(wheel->m_icons.size()), out);
}

bool wxWheelPanel::GetSlotSounds(wxArrayInt& out)
{
    const WheelRhythm* wheel = Wheel();
    return wheel && AppendAll(wheel->m_samples, static_cast<int>(wheel->m_icons.size()), out);
}

bool wxWheelPanel::GetSlotVolumes(wxArrayInt& out)
{
    const WheelRhythm* wheel = Wheel();
    return wheel && AppendAll(wheel->m_volumes, static_cast<int>(wheel->m_icons.size()), out);
}

bool wxWheelPanel::SetSlotCount(const int& n)
{
    if (n < kMinSlotCount || n > kMaxSlotCount) {
        return false;
    }
    m_session.SetSlotCount(m_wheel, n);
    return true;
}

int wxWheelPanel::GetSlotCount()
{
    return Wheel() ? m_session.GetSlotCount(m_wheel) : m_display.GetSlotCount();
}

int wxWheelPanel::GetLoopCount()
{
    const WheelRhythm* wheel = Wheel();
    return wheel ? wheel->m_loopCount : -1;
}

wxString wxWheelPanel::GetLoopCountProblem()
{
    wxTextCtrl* box = FindLoopBox();
    int count = 0;
    return box ? CheckLoopBox(box->GetValue(), count) : wxString("The wheel has no loop box.");
}

bool wxWheelPanel::CycleSlotVolume(const int& slot)
{
    return m_session.CycleVolume(m_wheel, slot);
}

bool wxWheelPanel::SetSlotVolume(const int& volume, const int& slot)
{
    return m_session.SetVolume(m_wheel, slot, volume);
}

bool wxWheelPanel::ApplyLoopCount()
{
    wxTextCtrl* box = FindLoopBox();
    int count = 0;
    if (!box || !CheckLoopBox(box->GetValue(), count).empty()) {
        return false;
    }
    m_finished = false;
    m_display.SetLoopCount(GetLoopCount());
    return true;
}

bool wxWheelPanel::Rewind()
{
    m_finished = true;
    m_display.Rewind();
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
    return Wheel() ? m_session.GetSlot(m_wheel, position) : WheelSlot{};
}

bool wxWheelPanel::SetSlot(int position, const WheelSlot& slot)
{
    if (position < 0 || position >= GetSlotCount()) {
        return false;
    }
    m_session.SetSlot(m_wheel, position, slot);
    return true;
}

SlotPattern wxWheelPanel::GetPattern()
{
    return Wheel() ? m_session.GetPattern(m_wheel) : SlotPattern{};
}

void wxWheelPanel::ShowPreview(const SlotPattern& pattern)
{
    const int count = m_display.GetSlotCount();
    if (static_cast<int>(pattern.size()) != count) {
        return;
    }
    for (int step = 0; step < count; ++step) {
        const int position = ConvertSlotIndex(step, count);
        m_display.SetIcon(pattern[static_cast<std::size_t>(step)].icon, position);
        m_display.SetVolume(pattern[static_cast<std::size_t>(step)].volume, position);
    }
    RefreshDrawing();
}

void wxWheelPanel::EndPreview()
{
    ShowWheel(false);
}

bool wxWheelPanel::DropSound(const wxPoint& screenPos, const int& iconIndex, const int& sampleIndex)
{
    if (!m_drawWindow) {
        return false;
    }
    const int slot = SlotAt(screenPos);
    if (slot != -1) {
        m_session.DropSound(m_wheel, slot, iconIndex, sampleIndex);
    }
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
    DrawCountHighlight(dc, m_shownCount);
}

void wxWheelPanel::OnLeftUp(wxMouseEvent& event)
{
    int chosenCount = 0;
    for (int n = kMinSlotCount; n <= kMaxSlotCount && chosenCount == 0; ++n) {
        if (event.GetId() == CountLabelId(n)) {
            chosenCount = n;
        }
    }
    if (chosenCount == 0) {
        wxWindowDC dc(this);
        const wxPoint point(dc.DeviceToLogicalX(event.GetX()), dc.DeviceToLogicalY(event.GetY()));
        chosenCount = CountLabelAt(point);
    }
    if (chosenCount != 0) {
        m_session.SetSlotCount(m_wheel, chosenCount);
    }
}
