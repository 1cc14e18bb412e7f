// SPDX-License-Identifier: MIT
#include "RhythmHistory.h"

#include <wx/menu.h>

#include <cstddef>

namespace
{

// More steps than a session of editing makes; each is two small values.
constexpr int kMaxSteps = 1000;
constexpr int kNoWheel = -1;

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
    return {"Edit"};
}

} // namespace

// One edit: the rhythm before and after it. It is stored once it has been
// made on the screen, so doing it is only ever a redo.
class RhythmHistory::Edit : public wxCommand
{
public:
    Edit(RhythmHistory& history, const Rhythm& before, const Rhythm& after)
        : wxCommand(true, KindOf(before, after).name), m_history(history), m_before(before), m_after(after)
    {
    }

    bool Do() override
    {
        m_history.Apply(m_after);
        return true;
    }

    bool Undo() override
    {
        m_history.Apply(m_before);
        return true;
    }

    const Rhythm& Before() const { return m_before; }
    const Rhythm& After() const { return m_after; }
    void Continue(const Rhythm& after) { m_after = after; }

private:
    RhythmHistory& m_history;
    const Rhythm m_before;
    Rhythm m_after;
};

RhythmHistory::RhythmHistory(Show show)
    : m_show(std::move(show)), m_processor(kMaxSteps)
{
    m_processor.SetUndoAccelerator(kUndoKeys);
    m_processor.SetRedoAccelerator(kRedoKeys);
}

void RhythmHistory::Reset(const Rhythm& current)
{
    m_processor.ClearCommands();
    m_current = current;
    m_savedSinceEdit = false;
    m_processor.SetMenuStrings();
}

bool RhythmHistory::Record(const Rhythm& after)
{
    if (after == m_current) {
        return false;
    }
    if (Edit* edit = ContinuedEdit(after)) {
        edit->Continue(after);
    } else {
        m_processor.Store(new Edit(*this, m_current, after));
    }
    m_current = after;
    m_savedSinceEdit = false;
    m_processor.SetMenuStrings();
    return true;
}

RhythmHistory::Edit* RhythmHistory::ContinuedEdit(const Rhythm& after)
{
    // Only the newest edit continues, and not across a save: the saved
    // rhythm must stay a place that undo can reach.
    if (m_processor.CanRedo() || m_savedSinceEdit) {
        return nullptr;
    }
    auto* edit = dynamic_cast<Edit*>(m_processor.GetCurrentCommand());
    if (edit == nullptr) {
        return nullptr;
    }
    const EditKind kind = KindOf(m_current, after);
    if (!kind.continues || !(KindOf(edit->Before(), edit->After()) == kind)) {
        return nullptr;
    }
    return edit;
}

bool RhythmHistory::Undo()
{
    return m_processor.CanUndo() && m_processor.Undo();
}

bool RhythmHistory::Redo()
{
    return m_processor.CanRedo() && m_processor.Redo();
}

bool RhythmHistory::CanUndo() const
{
    return m_processor.CanUndo();
}

bool RhythmHistory::CanRedo() const
{
    return m_processor.CanRedo();
}

wxString RhythmHistory::GetUndoLabel() const
{
    return m_processor.GetUndoMenuLabel();
}

wxString RhythmHistory::GetRedoLabel() const
{
    return m_processor.GetRedoMenuLabel();
}

void RhythmHistory::SetEditMenu(wxMenu* menu)
{
    m_processor.SetEditMenu(menu);
    m_processor.SetMenuStrings();
}

void RhythmHistory::MarkSaved()
{
    m_savedSinceEdit = true;
}

wxString RhythmHistory::DescribeEdit(const Rhythm& before, const Rhythm& after)
{
    return KindOf(before, after).name;
}

void RhythmHistory::Apply(const Rhythm& rhythm)
{
    m_current = rhythm;
    m_show(rhythm);
}
