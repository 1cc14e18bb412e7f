// SPDX-License-Identifier: MIT
#include "WheelDisplay.h"

#include "SlotVolume.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInitialLoopCount = 1;
constexpr int kRestIcon = 0;
constexpr double kInitialBeatSeconds = 0.25;
constexpr double kFullTurn = 360.0;
// 1/360 written out, so beat numbers come out the same on every build.
constexpr double kTurnsPerDegree = 0.002777777777777778;
// The ring lies this far inside the drawing radius.
constexpr int kRingInset = 25;

// Distance of the slot centres from the wheel centre, as a share of the ring
// radius, for 1 to 16 slots (index = slot count).
constexpr double kSlotRadiusFactor[kMaxSlotCount + 1] = {
    0.0,
    0.0,
    0.41701417848206834,
    0.5291005291005292,
    0.5865102639296187,
    0.6269592476489029,
    0.6578947368421053,
    0.6872852233676976,
    0.7067137809187279,
    0.7246376811594204,
    0.7407407407407407,
    0.7575757575757576,
    0.7733952049497294,
    0.7843137254901962,
    0.7917656373713381,
    0.7993605115907275,
    0.8071025020177562,
};

bool InRange(const wxArrayInt& list, int slot)
{
    return slot >= 0 && slot < static_cast<int>(list.GetCount());
}

// Removes `count` entries at `index`; a count of zero or less, or one that
// would reach past the end, leaves the list as it is.
void RemoveEntries(wxArrayInt& list, int index, int count)
{
    if (count > 0 && index + count <= static_cast<int>(list.GetCount())) {
        list.RemoveAt(index, count);
    }
}

void InsertEntries(wxArrayInt& list, int value, int index, int count)
{
    if (count > 0 && index <= static_cast<int>(list.GetCount())) {
        list.Insert(value, index, count);
    }
}

double PointDistance(const wxPoint& a, const wxPoint& b)
{
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

} // namespace

WheelDisplay::WheelDisplay()
{
    Reset();
}

WheelDisplay::~WheelDisplay()
{
    Shutdown();
}

bool WheelDisplay::Reset()
{
    m_slotCount = kMinSlotCount;
    m_loopCount = kInitialLoopCount;
    m_pass = 1;
    m_beat = 0;
    m_icons.Clear();
    m_icons.Add(kRestIcon);
    m_volumes.Clear();
    m_volumes.Add(kVolumeHigh);
    m_angle = 0.0;
    m_beatSeconds = kInitialBeatSeconds;
    return true;
}

bool WheelDisplay::Initialize()
{
    return true;
}

bool WheelDisplay::Shutdown()
{
    return Reset();
}

bool WheelDisplay::Step(double seconds)
{
    if (m_pass > m_loopCount) {
        return false;
    }
    // A beat of no length (or a negative one) cannot turn the wheel: it is
    // refused like a finished wheel, so the panel stops waiting for it.
    if (!(m_beatSeconds > 0.0)) {
        return false;
    }
    const int n = m_slotCount;
    if (m_swing == 0 && m_nextSwing == 0) {
        m_angle += (kFullTurn / n) / m_beatSeconds * seconds;
    } else {
        // Swung, the turning speed changes from slot to slot: the angle goes
        // through the time within the turn (in slots) and back. A turn lasts
        // n slots whatever the swing, and a new swing starts with a turn.
        const double slotAngle = kFullTurn / n;
        double time = TimeAtSlots(m_angle / slotAngle) + seconds / m_beatSeconds;
        while (time >= n) {
            time -= n;
            ++m_pass;
            m_swing = m_nextSwing;
        }
        m_angle = SlotsAtTime(time) * slotAngle;
    }
    while (m_angle >= kFullTurn) {
        m_angle -= kFullTurn;
        ++m_pass;
        m_swing = m_nextSwing;
    }
    if (m_pass > m_loopCount) {
        m_angle = 0.0;
    }
    // In 64 bits: turns times slots is counted past what an int holds.
    const long long slots = n;
    const long long turnsDone = static_cast<long long>(m_pass) - 1;
    m_beat = static_cast<long long>(std::trunc(m_angle * kTurnsPerDegree * n)) + turnsDone * slots + 1;
    m_beat = std::min(m_beat, slots * m_loopCount);
    return true;
}

bool WheelDisplay::ShowTurns(double turns, int loops)
{
    m_loopCount = std::min(loops, kMaxLoopCount);
    const long long n = m_slotCount;
    if (m_loopCount <= 0) {
        m_angle = 0.0;
        m_soundingSlot = -1;
        return false;
    }
    if (!(turns < m_loopCount)) {
        m_pass = m_loopCount + 1;
        m_swing = m_nextSwing;
        m_angle = 0.0;
        m_soundingSlot = -1;
        m_beat = n * m_loopCount;
        return false;
    }
    const double whole = std::floor(std::max(turns, 0.0));
    const int pass = static_cast<int>(whole) + 1;
    if (pass != m_pass) {
        m_pass = pass;
        m_swing = m_nextSwing;
    }
    const double slotTime = (std::max(turns, 0.0) - whole) * static_cast<double>(n);
    const double slots = m_swing == 0 ? slotTime : SlotsAtTime(slotTime);
    m_angle = slots * (kFullTurn / static_cast<double>(n));
    const long long slot = std::min(static_cast<long long>(std::floor(slots)), n - 1);
    m_beat = slot + (static_cast<long long>(m_pass) - 1) * n + 1;
    m_soundingSlot = ConvertSlotIndex(static_cast<int>(slot), m_slotCount);
    return true;
}

double WheelDisplay::TimeAtSlots(double slots) const
{
    // In slot times: slot i starts at i, or at i + share when it is swung; a
    // swung slot lasts 1 − share and the one before it 1 + share.
    const double share = m_swing / 100.0;
    const int slot = static_cast<int>(std::floor(slots));
    const double fraction = slots - slot;
    if (slot % 2 == 1) {
        return slot + share + fraction * (1.0 - share);
    }
    const bool beforeSwung = slot + 1 < m_slotCount;
    return slot + fraction * (beforeSwung ? 1.0 + share : 1.0);
}

double WheelDisplay::SlotsAtTime(double time) const
{
    const double share = m_swing / 100.0;
    int slot = static_cast<int>(std::floor(time));
    if (slot % 2 == 1 && time < slot + share) {
        --slot;
    }
    if (slot % 2 == 1) {
        return slot + (time - slot - share) / (1.0 - share);
    }
    const bool beforeSwung = slot + 1 < m_slotCount;
    return slot + (time - slot) / (beforeSwung ? 1.0 + share : 1.0);
}

void WheelDisplay::SetSwing(int percent)
{
    m_nextSwing = percent;
    // At rest at the start of a turn, the wheel takes it at once.
    if (m_angle == 0.0) {
        m_swing = percent;
    }
}

bool WheelDisplay::Rewind()
{
    m_swing = m_nextSwing;
    m_angle = 0.0;
    m_pass = 1;
    m_soundingSlot = -1;
    // The count a finished run reached stays on show until the wheel turns
    // again; a stopped run clears it (ClearBeat).
    return true;
}

void WheelDisplay::ClearBeat()
{
    m_beat = 0;
}

int WheelDisplay::GetSlotCount()
{
    return m_slotCount;
}

bool WheelDisplay::SetSlotCount(const int& n)
{
    if (n == m_slotCount) {
        return true;
    }
    if (n < kMinSlotCount || n > kMaxSlotCount) {
        return false;
    }
    m_slotCount = n;
    // A number counted on the old ring means nothing on the new one.
    m_beat = 0;
    const int c = static_cast<int>(m_icons.GetCount());
    const int v = static_cast<int>(m_volumes.GetCount());
    // Slots come and go at index 1, the end of playing order, so slot 0 keeps
    // its content and the track (which works at the end of its lists) agrees.
    if (n < c) {
        RemoveEntries(m_icons, 1, c - n);
        RemoveEntries(m_volumes, 1, v - n);
    } else if (n > c) {
        const int at = c == 0 ? 0 : 1;
        InsertEntries(m_icons, kRestIcon, at, n - c);
        InsertEntries(m_volumes, kVolumeHigh, at, n - v);
    }
    return true;
}

bool WheelDisplay::SetIcon(const int& icon, const int& slot)
{
    // The volume list is never shorter than the icon list (SetIcons and
    // SetVolumes pad it), so a slot with an icon also has a volume.
    if (!InRange(m_icons, slot) || !InRange(m_volumes, slot)) {
        return false;
    }
    m_icons[slot] = icon;
    m_volumes[slot] = kVolumeHigh;
    return true;
}

int WheelDisplay::GetIcon(const int& slot)
{
    return InRange(m_icons, slot) ? m_icons[slot] : -1;
}

bool WheelDisplay::SetVolume(const int& volume, const int& slot)
{
    if (!InRange(m_volumes, slot)) {
        return false;
    }
    m_volumes[slot] = volume;
    return true;
}

bool WheelDisplay::CycleVolume(const int& slot)
{
    if (!InRange(m_volumes, slot)) {
        return false;
    }
    m_volumes[slot] = NextVolumeLevel(m_volumes[slot]);
    return true;
}

int WheelDisplay::GetVolume(const int& slot)
{
    return InRange(m_volumes, slot) ? m_volumes[slot] : -1;
}

bool WheelDisplay::SetIcons(const wxArrayInt& icons)
{
    // The slot count follows the list, and drawing and turning need 1 to 16
    // slots: a list of another length (a damaged rhythm file) is refused and
    // the wheel stays as it was.
    const int count = static_cast<int>(icons.GetCount());
    if (count < kMinSlotCount || count > kMaxSlotCount) {
        return false;
    }
    m_icons = icons;
    m_slotCount = count;
    m_beat = 0;
    PadVolumes(m_volumes, count);
    return true;
}

bool WheelDisplay::GetIcons(wxArrayInt& out)
{
    WX_APPEND_ARRAY(out, m_icons);
    return true;
}

bool WheelDisplay::SetVolumes(const wxArrayInt& volumes)
{
    // A longer list is kept as it is; a shorter one gets high entries for the
    // slots it misses, so every slot drawn has a volume.
    m_volumes = volumes;
    PadVolumes(m_volumes, static_cast<int>(m_icons.GetCount()));
    return true;
}

bool WheelDisplay::GetVolumes(wxArrayInt& out)
{
    WX_APPEND_ARRAY(out, m_volumes);
    return true;
}

int WheelDisplay::GetLoopCount()
{
    return m_loopCount;
}

bool WheelDisplay::SetLoopCount(const int& n)
{
    m_loopCount = std::min(n, kMaxLoopCount);
    return true;
}

int WheelDisplay::GetPass()
{
    return m_pass;
}

long long WheelDisplay::GetBeat()
{
    return m_beat;
}

double WheelDisplay::GetAngle()
{
    return m_angle;
}

bool WheelDisplay::SetAngle(const double& degrees)
{
    m_angle = degrees;
    while (m_angle > kFullTurn) {
        m_angle -= kFullTurn;
    }
    return true;
}

double WheelDisplay::GetBeatSeconds()
{
    return m_beatSeconds;
}

bool WheelDisplay::SetBeatSeconds(const double& seconds)
{
    m_beatSeconds = seconds;
    return true;
}

int WheelDisplay::HitTest(const wxPoint& pt, wxDC& dc)
{
    return HitTestIn(pt, dc.GetSize());
}

void WheelDisplay::GetCentre(wxDC& dc, int& x, int& y)
{
    const wxPoint centre = CentreOf(dc.GetSize());
    x = centre.x;
    y = centre.y;
}

int WheelDisplay::GetRadius(wxDC& dc)
{
    return RadiusOf(dc.GetSize());
}

double WheelDisplay::Distance(const wxPoint& a, const wxPoint& b)
{
    return PointDistance(a, b);
}

wxPoint WheelDisplay::CentreOf(const wxSize& size) const
{
    return wxPoint(size.x / 2, size.y - size.y / 2);
}

int WheelDisplay::RadiusOf(const wxSize& size) const
{
    return std::min(size.x / 2, size.y / 2);
}

int WheelDisplay::RingRadiusOf(const wxSize& size) const
{
    return RadiusOf(size) - kRingInset;
}

int WheelDisplay::SlotDistance(const int& ringRadius) const
{
    if (m_slotCount < kMinSlotCount || m_slotCount > kMaxSlotCount) {
        return 0;
    }
    return static_cast<int>(std::trunc(ringRadius * kSlotRadiusFactor[m_slotCount]));
}

wxPoint WheelDisplay::SlotCentre(const wxPoint& centre, const int& slotDistance, const double& phi) const
{
    const double theta = (kFullTurn - phi) * kRadiansPerDegree;
    return wxPoint(static_cast<int>(std::trunc(centre.x + slotDistance * std::sin(theta))),
                   static_cast<int>(std::trunc(centre.y + slotDistance * std::cos(theta))));
}

int WheelDisplay::HitTestIn(const wxPoint& pt, const wxSize& size) const
{
    if (m_slotCount <= 0) {
        return -1;
    }
    const wxPoint centre = CentreOf(size);
    const int r = RingRadiusOf(size);
    const int d = SlotDistance(r);
    const double step = kFullTurn / m_slotCount;
    double phi = m_angle;
    // Each slot answers within the circle around its centre that reaches the
    // ring; where circles overlap the lower index wins.
    for (int i = 0; i < m_slotCount; ++i) {
        const wxPoint p = SlotCentre(centre, d, phi);
        if (static_cast<int>(PointDistance(p, pt)) <= r - static_cast<int>(PointDistance(p, centre))) {
            return i;
        }
        phi += step;
    }
    return -1;
}
