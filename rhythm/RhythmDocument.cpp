// SPDX-License-Identifier: MIT
#include "RhythmDocument.h"

#include "Rhythm.h"
#include "RhythmHost.h"
#include "RhythmReader.h"
#include "RhythmSounds.h"
#include "RhythmWriter.h"
#include "SlotVolume.h"
#include "wxWheelPanel.h"

#include <wx/choice.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <string>

namespace
{

std::vector<int> ToVector(const wxArrayInt& list)
{
    return std::vector<int>(list.begin(), list.end());
}

wxArrayInt ToArray(const std::vector<int>& list)
{
    return wxArrayInt(list.begin(), list.end());
}

// A path as the file system spells it.
std::string FilePath(const wxString& path)
{
    const wxCharBuffer bytes = path.fn_str();
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

// A reason from the file code: its own words and the system's error texts,
// in the C library's encoding.
wxString Reason(const std::string& text)
{
    return wxString(text.c_str(), *wxConvCurrent);
}

// The three hidden lists of a wheel as slots; lists of unequal length (never
// made by Capture) are cut to the shortest.
std::vector<SlotContent> HiddenSlotsOf(const WheelRhythm& wheel)
{
    std::vector<SlotContent> slots;
    const std::size_t count =
        std::min({wheel.m_hiddenIcons.size(), wheel.m_hiddenSamples.size(), wheel.m_hiddenVolumes.size()});
    for (std::size_t h = 0; h < count; ++h) {
        slots.push_back({wheel.m_hiddenIcons[h], wheel.m_hiddenSamples[h], wheel.m_hiddenVolumes[h]});
    }
    return slots;
}

} // namespace

RhythmDocument::RhythmDocument(RhythmHost& host, wxWindow& window, const std::vector<wxWheelPanel*>& panels)
    : m_host(host), m_window(window), m_panels(panels)
{
}

bool RhythmDocument::Save(const wxString& path)
{
    wxString problem;
    return Save(path, problem);
}

bool RhythmDocument::Save(const wxString& path, wxString& problem)
{
    const std::string file = FilePath(path);
    if (file.empty()) {
        problem = "the name cannot be spelled in the file system's encoding";
        return false;
    }
    Rhythm rhythm;
    Capture(rhythm);
    // The file says how many wheel blocks follow, and the blocks come from
    // the panels and the unshown wheels: a host whose count disagrees with
    // its panels would write a file that reads back wrong.
    if (static_cast<std::size_t>(m_host.GetWheelCount()) + m_host.GetUnshownWheels().size() != rhythm.m_wheels.size()) {
        problem = "the wheels on the screen do not match their count";
        return false;
    }
    if (const SoundSetArray* sets = m_host.GetSoundSets()) {
        RhythmSounds(*sets, m_host.GetRestIcon()).Name(rhythm);
    }
    std::string reason;
    if (!RhythmWriter::Write(file, rhythm, reason)) {
        problem = Reason(reason);
        return false;
    }
    return true;
}

bool RhythmDocument::Load(const wxString& path)
{
    wxString problem;
    return Load(path, problem);
}

bool RhythmDocument::Load(const wxString& path, wxString& problem)
{
    const std::string file = FilePath(path);
    if (file.empty()) {
        problem = "the name cannot be spelled in the file system's encoding";
        return false;
    }
    Rhythm rhythm;
    RhythmProblem refusal;
    if (!RhythmReader::Read(file, rhythm, refusal)) {
        problem = Reason(refusal.Describe());
        return false;
    }
    m_lostSounds.clear();
    if (const SoundSetArray* sets = m_host.GetSoundSets()) {
        m_lostSounds = RhythmSounds::Describe(RhythmSounds(*sets, m_host.GetRestIcon()).Restore(rhythm));
    }
    Apply(rhythm);
    m_warning = rhythm.m_extrasWarning;
    m_unshownWheels = static_cast<int>(m_host.GetUnshownWheels().size());
    return true;
}

void RhythmDocument::Capture(Rhythm& out)
{
    out = Rhythm();
    out.m_tempo = m_host.GetTempo();
    for (wxWheelPanel* panel : m_panels) {
        wxArrayInt icons;
        wxArrayInt samples;
        wxArrayInt volumes;
        panel->GetSlotIcons(icons);
        panel->GetSlotSounds(samples);
        panel->GetSlotVolumes(volumes);
        WheelRhythm wheel;
        wheel.m_loopCount = panel->GetLoopCount();
        wheel.m_icons = ToVector(icons);
        wheel.m_samples = ToVector(samples);
        wheel.m_volumes = ToVector(volumes);
        // A turn equal to the slot count plays as the default does and
        // leaves the file as it would be without turn lengths.
        const int turn = panel->GetTurnBeats();
        wheel.m_turnBeats = turn == static_cast<int>(icons.GetCount()) ? kTurnFollowsSlots : turn;
        wheel.m_swing = panel->GetSwing();
        for (const SlotContent& slot : panel->GetHiddenSlots()) {
            wheel.m_hiddenIcons.push_back(slot.icon);
            wheel.m_hiddenSamples.push_back(slot.sample);
            wheel.m_hiddenVolumes.push_back(slot.volume);
        }
        out.m_wheels.push_back(std::move(wheel));
    }
    for (WheelRhythm& wheel : m_host.GetUnshownWheels()) {
        out.m_wheels.push_back(std::move(wheel));
    }
}

void RhythmDocument::Apply(const Rhythm& rhythm)
{
    const int wheelCount = std::min(static_cast<int>(rhythm.m_wheels.size()), m_host.GetMaxShownWheels());
    m_host.SetWheelCount(wheelCount);
    std::vector<WheelRhythm> unshown(rhythm.m_wheels.begin() + wheelCount, rhythm.m_wheels.end());
    for (WheelRhythm& wheel : unshown) {
        // A wheel whose counts the file could not say is kept as a panel
        // would leave it, one rest, so the rhythm can still be saved.
        if (wheel.m_skipped) {
            wheel = WheelRhythm();
            wheel.m_icons = {m_host.GetRestIcon()};
            wheel.m_samples = {-1};
            wheel.m_volumes = {kVolumeHigh};
        }
    }
    m_host.SetUnshownWheels(std::move(unshown));
    if (auto* choice = wxDynamicCast(m_window.FindWindow(XRCID("wheel_num_choice")), wxChoice)) {
        // For a count the choice has no item for, it shows none rather than
        // a wrong one.
        const int item = wheelCount - 1;
        choice->SetSelection(item < static_cast<int>(choice->GetCount()) ? item : wxNOT_FOUND);
    }
    m_host.SetTempo(rhythm.m_tempo);
    for (std::size_t m = 0; m < static_cast<std::size_t>(wheelCount) && m < m_panels.size(); ++m) {
        const WheelRhythm& wheel = rhythm.m_wheels[m];
        if (wheel.m_skipped) {
            continue;
        }
        wxWheelPanel* panel = m_panels[m];
        panel->SetLoopCount(wheel.m_loopCount);
        panel->SetSlotIcons(ToArray(wheel.m_icons));
        panel->SetSlotSounds(ToArray(wheel.m_samples));
        panel->SetSlotVolumes(ToArray(wheel.m_volumes));
        panel->SetTurnBeats(wheel.m_turnBeats);
        panel->SetSwing(wheel.m_swing);
        panel->SetHiddenSlots(HiddenSlotsOf(wheel));
    }
}
