// SPDX-License-Identifier: MIT
#include "RhythmHistory.h"

#include <cstddef>

namespace
{

// More steps than a session of editing makes; each is two small values.
constexpr int kMaxSteps = 1000;
// Never equal to a wheel index, which starts at 0.
constexpr int kNoWheel = -1;

// In a wxWidgets menu label the text after the tab is the accelerator.
const char* const kUndoKeys = "\tCtrl+Z";
const char* const kRedoKeys = "\tCtrl+Shift+Z";

// What an edit changed: its name in the menu, the wheel it changed, and
// whether a following edit of the same kind continues it.
struct EditKind
{
    wxString name;
    int wheel = kNoWheel;
    bool continues = false;

    bool operator==(const EditKind& other) const
    {
        return name == other.name && wheel == other.wheel && continues == other.continues;
    }
};

// Names an edit by the first difference found, so the order of the checks decides when several
// things changed at once. Wheel counts come first because the loop below indexes both rhythms with
// the same m.
EditKind KindOf(const Rhythm& before, const Rhythm& after)
{
    if (before.m_wheels.size() != after.m_wheels.size()) {
        return {"Wheel Count"};
    }
    if (before.m_tempo != after.m_tempo) {
        return {"Tempo", kNoWheel, true};
    }
    for (std::size_t m = 0; m < after.m_wheels.size(); ++m) {
        const WheelRhythm& was = before.m_wheels[m];
        const WheelRhythm& now = after.m_wheels[m];
        const int wheel = static_cast<int>(m);
        // Tested before the icons: vectors of different sizes also compare unequal, so a resize
        // would otherwise be called "Sound".
        if (was.m_icons.size() != now.m_icons.size()) {
            return {"Slot Count", wheel};
        }
        if (was.m_icons != now.m_icons || was.m_samples != now.m_samples) {
            return {"Sound", wheel};
        }
        if (was.m_volumes != now.m_volumes) {
            return {"Volume", wheel};
        }
        if (was.m_loopCount != now.m_loopCount) {
            return {"Loops", wheel, true};
        }
        if (was.m_swing != now.m_swing) {
            return {"Swing", wheel, true};
        }
    }
    const PracticeSettings& was = before.m_practice;
    const PracticeSettings& now = after.m_practice;
    if (was.m_countInBars != now.m_countInBars || was.m_countInBeats != now.m_countInBeats) {
        return {"Count-in"};
    }
    if (was.m_click != now.m_click) {
        return {"Click"};
    }
    if (was.m_trainer != now.m_trainer || was.m_trainerFrom != now.m_trainerFrom || was.m_trainerTo != now.m_trainerTo ||
        was.m_trainerStep != now.m_trainerStep || was.m_trainerEvery != now.m_trainerEvery) {
        return {"Trainer"};
    }
    // Count-in, click and trainer are already known to be equal here, so any difference left in
    // the practice settings is put down to the drill.
    if (was != now) {
        return {"Drill"};
    }
    if (before.m_sameSpan != after.m_sameSpan) {
        return {"Same Span"};
    }
    // Reached when none of the checks above tells the two rhythms apart.
    return {"Edit"};
}

} // namespace

RhythmHistory::RhythmHistory(Show show)
    : m_show(std::move(show))
{
}

void RhythmHistory::Reset(const Rhythm& current)
{
    m_edits.clear();
    m_done = 0;
    m_current = current;
    m_savedSinceEdit = false;
    Changed();
}

bool RhythmHistory::Record(const Rhythm& after)
{
    if (after == m_current) {
        return false;
    }
    if (Edit* edit = ContinuedEdit(after)) {
        // Only the end of the step moves. Tempo 90 to 91 and then to 92 is kept as one edit from
        // 90 to 92, and a single undo returns to 90.
        edit->m_after = after;
    } else {
        // A new edit drops the ones undone; the oldest go once there are
        // more than the history keeps.
        m_edits.erase(m_edits.begin() + static_cast<std::ptrdiff_t>(m_done), m_edits.end());
        // The kind and the "before" value both come from m_current, so this has to run before
        // m_current is overwritten below.
        m_edits.push_back({KindOf(m_current, after).name, m_current, after});
        if (m_edits.size() > static_cast<std::size_t>(kMaxSteps)) {
            m_edits.erase(m_edits.begin());
        }
        // Taken after the trim, so the count matches the vector: the 1001st edit drops the oldest
        // and leaves m_done at 1000.
        m_done = m_edits.size();
    }
    m_current = after;
    m_savedSinceEdit = false;
    Changed();
    return true;
}

RhythmHistory::Edit* RhythmHistory::ContinuedEdit(const Rhythm& after)
{
    // Only the newest edit continues, and not across a save: the saved
    // rhythm must stay a place that undo can reach.
    if (CanRedo() || m_savedSinceEdit || m_done == 0) {
        return nullptr;
    }
    Edit& edit = m_edits[m_done - 1];
    const EditKind kind = KindOf(m_current, after);
    // The wheel is part of the kind, so changing the loops of wheel 0 and then of wheel 1 gives
    // two steps.
    if (!kind.continues || !(KindOf(edit.m_before, edit.m_after) == kind)) {
        return nullptr;
    }
    return &edit;
}

bool RhythmHistory::Undo()
{
    if (!CanUndo()) {
        return false;
    }
    // Once lowered, m_done is the index of the edit being undone: with three edits done it becomes
    // 2, and m_edits[2].m_before is shown. Redo() raises it first and so reads m_done - 1.
    --m_done;
    Apply(m_edits[m_done].m_before);
    Changed();
    return true;
}

bool RhythmHistory::Redo()
{
    if (!CanRedo()) {
        return false;
    }
    ++m_done;
    Apply(m_edits[m_done - 1].m_after);
    Changed();
    return true;
}

bool RhythmHistory::CanUndo() const
{
    return m_done > 0;
}

bool RhythmHistory::CanRedo() const
{
    return m_done < m_edits.size();
}

wxString RhythmHistory::GetUndoLabel() const
{
    return CanUndo() ? "&Undo " + m_edits[m_done - 1].m_name + kUndoKeys : wxString("&Undo") + kUndoKeys;
}

wxString RhythmHistory::GetRedoLabel() const
{
    return CanRedo() ? "&Redo " + m_edits[m_done].m_name + kRedoKeys : wxString("&Redo") + kRedoKeys;
}

void RhythmHistory::MarkSaved()
{
    // Labels and steps stay as they are, so the change hook is not called.
    m_savedSinceEdit = true;
}

wxString RhythmHistory::DescribeEdit(const Rhythm& before, const Rhythm& after)
{
    return KindOf(before, after).name;
}

void RhythmHistory::Apply(const Rhythm& rhythm)
{
    // Set before showing, so that a Record() of this same value made while it is being shown finds
    // no difference and stores nothing.
    m_current = rhythm;
    m_show(rhythm);
}

void RhythmHistory::Changed()
{
    // Calling an empty std::function throws, and having no listener is allowed.
    if (m_changed) {
        m_changed();
    }
}
