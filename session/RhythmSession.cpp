// SPDX-License-Identifier: MIT
#include "RhythmSession.h"

#include "HiddenSlots.h"
#include "RatioText.h"
#include "RhythmExtras.h"
#include "RhythmReader.h"
#include "RhythmTempo.h"
#include "RhythmWriter.h"
#include "SessionObserver.h"
#include "SlotVolume.h"

#include <algorithm>
#include <cstddef>

namespace
{

constexpr int kRestIcon = 0;
// A negative number refers to no sound; RhythmSounds::Restore gives the same value to a slot that
// lost its sound.
constexpr int kRestSample = -1;

// A wheel as a new one is: one rest at high volume, one turn.
WheelRhythm NewWheel()
{
    WheelRhythm wheel;
    wheel.m_icons = {kRestIcon};
    wheel.m_samples = {kRestSample};
    wheel.m_volumes = {kVolumeHigh};
    return wheel;
}

Rhythm NewRhythm()
{
    Rhythm rhythm;
    rhythm.m_tempo = kDefaultTempoMs;
    rhythm.m_wheels = {NewWheel()};
    return rhythm;
}

// The icon list alone defines how many slots a wheel has; the sample and volume lists may be
// longer or shorter.
int SlotCountOf(const WheelRhythm& wheel)
{
    return static_cast<int>(wheel.m_icons.size());
}

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

// A list entry, or `missing` past its end: a file may give fewer samples or
// volumes than icons only where the writer would refuse it anyway, but the
// session never reads past a list.
int At(const std::vector<int>& list, int i, int missing)
{
    return i < static_cast<int>(list.size()) ? list[Index(i)] : missing;
}

// Gathers the three lists into one list in play order, the form in which the edits below work.
// SetPatternOf is the way back.
SlotPattern PatternOf(const WheelRhythm& wheel)
{
    const int count = SlotCountOf(wheel);
    SlotPattern pattern;
    for (int step = 0; step < count; ++step) {
        // Icons are stored by position on the wheel, samples and volumes by play step, so only the
        // icon needs converting.
        const int position = ConvertSlotIndex(step, count);
        pattern.push_back(
            {wheel.m_icons[Index(position)], At(wheel.m_samples, step, kRestSample), At(wheel.m_volumes, step, kVolumeHigh)});
    }
    return pattern;
}

// Puts `pattern` (play order) in as the wheel's slots, `pattern.size()` of
// them. Sample and volume entries past the count are kept, as the wheel's
// track keeps them; the file writes only the first count of them.
void SetPatternOf(WheelRhythm& wheel, const SlotPattern& pattern)
{
    const int count = static_cast<int>(pattern.size());
    // Replacing the icon list sets the new slot count. It must have its full size before the loop,
    // which writes icons in converted order rather than from the front.
    wheel.m_icons.assign(Index(count), kRestIcon);
    // The lists only grow here. Putting 4 slots into a wheel with 6 samples overwrites entries 0
    // to 3 and keeps 4 and 5.
    if (static_cast<int>(wheel.m_samples.size()) < count) {
        wheel.m_samples.resize(Index(count), kRestSample);
    }
    if (static_cast<int>(wheel.m_volumes.size()) < count) {
        wheel.m_volumes.resize(Index(count), kVolumeHigh);
    }
    for (int step = 0; step < count; ++step) {
        const WheelSlot& slot = pattern[Index(step)];
        wheel.m_icons[Index(ConvertSlotIndex(step, count))] = slot.icon;
        wheel.m_samples[Index(step)] = slot.sample;
        wheel.m_volumes[Index(step)] = slot.volume;
    }
}

std::vector<SlotContent> HiddenOf(const WheelRhythm& wheel)
{
    std::vector<SlotContent> slots;
    // Lists of unequal length are cut to the shortest, so that no hidden slot is put together from
    // a missing entry.
    const std::size_t count =
        std::min({wheel.m_hiddenIcons.size(), wheel.m_hiddenSamples.size(), wheel.m_hiddenVolumes.size()});
    for (std::size_t h = 0; h < count; ++h) {
        slots.push_back({wheel.m_hiddenIcons[h], wheel.m_hiddenSamples[h], wheel.m_hiddenVolumes[h]});
    }
    return slots;
}

// The wheel at `count` slots, hiding or showing slots at the end of play
// order as a wheel panel does; its sample and volume lists end with exactly
// `count` entries, as the wheel's track's do.
void ResizeWheel(WheelRhythm& wheel, int count)
{
    // Works in play order, because slots are hidden and shown at the end of that order and not at
    // the end of the icon list.
    std::vector<SlotContent> visible;
    for (const WheelSlot& slot : PatternOf(wheel)) {
        visible.push_back({slot.icon, slot.sample, slot.volume});
    }
    HiddenSlots hidden;
    hidden.Set(HiddenOf(wheel));
    hidden.Resize(visible, count);
    SlotPattern pattern;
    for (const SlotContent& slot : visible) {
        pattern.push_back({slot.icon, slot.sample, slot.volume});
    }
    // Emptied first because SetPatternOf keeps entries past the count; otherwise a wheel going
    // from 8 slots to 5 would still hold 8 samples.
    wheel.m_samples.clear();
    wheel.m_volumes.clear();
    SetPatternOf(wheel, pattern);
    wheel.m_hiddenIcons.clear();
    wheel.m_hiddenSamples.clear();
    wheel.m_hiddenVolumes.clear();
    // The hidden lists are written back from the same Resize that changed the visible slots, so
    // that a slot taken out of view can return with its icon, sample and volume.
    for (const SlotContent& slot : hidden.Get()) {
        wheel.m_hiddenIcons.push_back(slot.icon);
        wheel.m_hiddenSamples.push_back(slot.sample);
        wheel.m_hiddenVolumes.push_back(slot.volume);
    }
}

// Mute belongs to the wheel on the screen, not to a rhythm: wheels that stay
// keep theirs whatever rhythm they show next.
void CarryMutes(const Rhythm& from, Rhythm& to)
{
    for (std::size_t m = 0; m < to.m_wheels.size(); ++m) {
        // Overwrites any mute the incoming rhythm had. A wheel with no counterpart in the old
        // rhythm starts unmuted.
        to.m_wheels[m].m_muted = m < from.m_wheels.size() && from.m_wheels[m].m_muted;
    }
}

// A path as the file system spells it.
std::string FilePath(const wxString& path)
{
    const wxCharBuffer bytes = path.fn_str();
    // An empty result means the path could not be converted; ReadFile and WriteFile both refuse it
    // before touching the disk.
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

// A reason from the file code: its own words and the system's error texts,
// in the C library's encoding.
wxString Reason(const std::string& text)
{
    return wxString(text.c_str(), *wxConvCurrent);
}

const char* const kUnspellableName = "the name cannot be spelled in the file system's encoding";

} // namespace

// The history is given a callback that captures this session's address; Undo and Redo bring their
// rhythm back through it.
RhythmSession::RhythmSession()
    : m_rhythm(NewRhythm()), m_history([this](const Rhythm& rhythm) { ShowFromHistory(rhythm); })
{
    // History and file state start from the same rhythm, so the session begins with one agreed
    // starting point. New, Open and OpenCopy set both again in the same way.
    m_history.Reset(m_rhythm);
    m_fileState.StartNew(m_rhythm);
}

// Keeps a bare pointer and takes no ownership: an observer must be removed before it is destroyed.
// One added twice is told twice.
void RhythmSession::AddObserver(SessionObserver& observer)
{
    m_observers.push_back(&observer);
}

void RhythmSession::RemoveObserver(SessionObserver& observer)
{
    // Takes out every entry for the observer, so one removal is enough even after it was added
    // twice.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &observer), m_observers.end());
}

// Either function may be empty; opening then keeps the file's sample numbers, and saving adds no
// names.
void RhythmSession::SetSoundNaming(NameSounds name, RestoreSounds restore)
{
    m_nameSounds = std::move(name);
    m_restoreSounds = std::move(restore);
}

template <typename Call> void RhythmSession::Tell(Call call)
{
    // A copy: an observer may remove itself, or another, while it is told;
    // one removed before its turn is not told (it may be gone).
    const std::vector<SessionObserver*> observers = m_observers;
    // An observer added during the round is not in the copy and hears only from the next notice
    // on.
    for (SessionObserver* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) {
            call(*observer);
        }
    }
}

// Counts the shown wheels only. Loops over m_rhythm.m_wheels may run further, as wheels past the
// shown ones stay in the same list.
int RhythmSession::GetWheelCount() const
{
    return std::min(static_cast<int>(m_rhythm.m_wheels.size()), kMaxShownWheelCount);
}

// Built from the shown wheels with their resolved turn lengths. Mute is not looked at, so a muted
// wheel still has its place in the schedule.
PolySchedule RhythmSession::GetSchedule() const
{
    std::vector<WheelSchedule> wheels;
    for (int wheel = 0; wheel < GetWheelCount(); ++wheel) {
        wheels.emplace_back(GetSlotCount(wheel), GetTurnBeats(wheel), GetWheel(wheel).m_swing);
    }
    return PolySchedule(wheels);
}

int RhythmSession::GetUnshownWheelCount() const
{
    return static_cast<int>(m_rhythm.m_wheels.size()) - GetWheelCount();
}

// Throws std::out_of_range for a wheel that does not exist, a negative number included. That is
// why the edit methods test IsShown before they call it. An unshown wheel can be read.
const WheelRhythm& RhythmSession::GetWheel(int wheel) const
{
    return m_rhythm.m_wheels.at(Index(wheel));
}

int RhythmSession::GetSlotCount(int wheel) const
{
    return SlotCountOf(GetWheel(wheel));
}

// Resolves the default: a wheel of 7 slots whose turn follows its slots answers 7, and one with a
// turn of its own answers that.
int RhythmSession::GetTurnBeats(int wheel) const
{
    const WheelRhythm& w = GetWheel(wheel);
    return w.m_turnBeats == kTurnFollowsSlots ? SlotCountOf(w) : w.m_turnBeats;
}

WheelSlot RhythmSession::GetSlot(int wheel, int position) const
{
    const WheelRhythm& w = GetWheel(wheel);
    // position counts around the wheel, as the icons do; sample and volume need the play step. A
    // negative step means there is no such position, and the answer is a default slot.
    const int step = ConvertSlotIndex(position, SlotCountOf(w));
    if (step < 0) {
        return WheelSlot{};
    }
    return {w.m_icons[Index(position)], At(w.m_samples, step, kRestSample), At(w.m_volumes, step, kVolumeHigh)};
}

SlotPattern RhythmSession::GetPattern(int wheel) const
{
    return PatternOf(GetWheel(wheel));
}

// The gate of the wheel edits: wheels past the shown ones are carried along but cannot be edited
// one by one.
bool RhythmSession::IsShown(int wheel) const
{
    return wheel >= 0 && wheel < GetWheelCount();
}

// Must be taken before a change, as TellState compares it with the state afterwards to find out
// which notices are due.
RhythmSession::Snapshot RhythmSession::Snap() const
{
    return {GetPath(), IsModified(), GetTitle(), CanUndo(), CanRedo(), GetUndoLabel(), GetRedoLabel()};
}

void RhythmSession::TellState(const Snapshot& before)
{
    const Snapshot now = Snap();
    if (now.m_path != before.m_path || now.m_modified != before.m_modified || now.m_title != before.m_title) {
        Tell([](SessionObserver& o) { o.FileStateChanged(); });
    }
    if (now.m_canUndo != before.m_canUndo || now.m_canRedo != before.m_canRedo ||
        now.m_undoLabel != before.m_undoLabel || now.m_redoLabel != before.m_redoLabel) {
        Tell([](SessionObserver& o) { o.HistoryChanged(); });
    }
}

// Call it once m_rhythm holds the new rhythm: it compares that with the previous one and tells
// only the parts that differ.
void RhythmSession::TellEdit(const Rhythm& previous)
{
    if (previous.m_tempo != m_rhythm.m_tempo || previous.m_tempoHundredths != m_rhythm.m_tempoHundredths) {
        Tell([](SessionObserver& o) { o.TempoChanged(); });
    }
    if (previous.m_practice != m_rhythm.m_practice || previous.m_sameSpan != m_rhythm.m_sameSpan) {
        Tell([](SessionObserver& o) { o.PracticeChanged(); });
    }
    // Sent before the wheel notices, so that observers know the new count before they are told of
    // single wheels.
    if (previous.m_wheels.size() != m_rhythm.m_wheels.size()) {
        Tell([](SessionObserver& o) { o.WheelCountChanged(); });
    }
    // Only wheels present on both sides are compared. Going from 2 wheels to 3 sends
    // WheelCountChanged but no WheelChanged for the third.
    const std::size_t common = std::min(previous.m_wheels.size(), m_rhythm.m_wheels.size());
    for (std::size_t m = 0; m < common; ++m) {
        const WheelRhythm& was = previous.m_wheels[m];
        const WheelRhythm& now = m_rhythm.m_wheels[m];
        if (was != now || was.m_muted != now.m_muted) {
            const int wheel = static_cast<int>(m);
            Tell([wheel](SessionObserver& o) { o.WheelChanged(wheel); });
        }
    }
}

// A replaced rhythm gets one notice for the whole instead of the part by part notices of TellEdit.
void RhythmSession::TellReplaced(const Snapshot& before)
{
    Tell([](SessionObserver& o) { o.RhythmReplaced(); });
    TellState(before);
}

// The common end of the undoable edits. Callers copy m_rhythm, change the copy and hand it over,
// so one call makes at most one undo step, however many wheels it touches.
bool RhythmSession::Commit(Rhythm after)
{
    CarryMutes(m_rhythm, after);
    // Taken before Record, which may already change what can be undone and its label.
    const Snapshot before = Snap();
    // When the history records nothing, the current rhythm stays and no observer is told.
    if (!m_history.Record(after)) {
        return false;
    }
    const Rhythm previous = std::move(m_rhythm);
    // The new rhythm is in place before the first notice, because observers may read the session
    // while they are told.
    m_rhythm = std::move(after);
    TellEdit(previous);
    TellState(before);
    return true;
}

// Called by the history during a step. It tells nobody; StepHistory sends the notices once the
// step is complete. The mutes of now are kept, so undoing an edit does not bring back an old mute.
void RhythmSession::ShowFromHistory(const Rhythm& rhythm)
{
    Rhythm shown = rhythm;
    CarryMutes(m_rhythm, shown);
    m_rhythm = std::move(shown);
}

bool RhythmSession::CommitPattern(int wheel, const SlotPattern& pattern)
{
    // An operation that leaves the pattern as it was, such as clearing a wheel of rests already in
    // their cleared form, answers false and makes no undo step.
    if (!IsShown(wheel) || pattern == GetPattern(wheel)) {
        return false;
    }
    Rhythm after = m_rhythm;
    SetPatternOf(after.m_wheels[Index(wheel)], pattern);
    return Commit(std::move(after));
}

bool RhythmSession::DropSound(int wheel, int position, int icon, int sample)
{
    // A dropped sound starts at high volume, whatever volume the slot had before.
    return SetSlot(wheel, position, WheelSlot{icon, sample, kVolumeHigh});
}

bool RhythmSession::SetSlot(int wheel, int position, const WheelSlot& slot)
{
    if (!IsShown(wheel)) {
        return false;
    }
    // Patterns are indexed by play step, so the position on the wheel is converted first; a
    // negative step means the wheel has no such position.
    const int step = ConvertSlotIndex(position, GetSlotCount(wheel));
    if (step < 0) {
        return false;
    }
    SlotPattern pattern = GetPattern(wheel);
    pattern[Index(step)] = slot;
    return CommitPattern(wheel, pattern);
}

bool RhythmSession::MoveSlot(int fromWheel, int from, int toWheel, int to, bool copy)
{
    if (!IsShown(fromWheel) || !IsShown(toWheel) || (fromWheel == toWheel && from == to)) {
        return false;
    }
    const int fromStep = ConvertSlotIndex(from, GetSlotCount(fromWheel));
    const int toStep = ConvertSlotIndex(to, GetSlotCount(toWheel));
    if (fromStep < 0 || toStep < 0) {
        return false;
    }
    Rhythm after = m_rhythm;
    SlotPattern source = PatternOf(after.m_wheels[Index(fromWheel)]);
    const WheelSlot moved = source[Index(fromStep)];
    // Moving a rest leaves the source alone, but the rest still overwrites the target slot.
    if (!copy && !moved.IsRest()) {
        source[Index(fromStep)] = WheelSlot{};
        SetPatternOf(after.m_wheels[Index(fromWheel)], source);
    }
    // Read only after the source was cleared. Within one wheel, an earlier copy would still hold
    // the moved sound at its old step and put it back when written.
    SlotPattern target = PatternOf(after.m_wheels[Index(toWheel)]);
    target[Index(toStep)] = moved;
    SetPatternOf(after.m_wheels[Index(toWheel)], target);
    return Commit(std::move(after));
}

bool RhythmSession::CycleVolume(int wheel, int position)
{
    if (!IsShown(wheel)) {
        return false;
    }
    WheelSlot slot = GetSlot(wheel, position);
    // GetSlot answers a default slot for a bad position, so the position is tested here before
    // that slot's volume counts for anything.
    if (ConvertSlotIndex(position, GetSlotCount(wheel)) < 0 || !IsCyclableVolume(slot.volume)) {
        return false;
    }
    slot.volume = NextVolumeLevel(slot.volume);
    return SetSlot(wheel, position, slot);
}

bool RhythmSession::SetVolume(int wheel, int position, int volume)
{
    if (!IsShown(wheel) || volume < 0) {
        return false;
    }
    WheelSlot slot = GetSlot(wheel, position);
    slot.volume = volume;
    // A position outside the wheel is refused here by SetSlot, not by the read above.
    return SetSlot(wheel, position, slot);
}

bool RhythmSession::SetSlotCount(int wheel, int count)
{
    if (!IsShown(wheel) || count < kMinSlotCount || count > kMaxSlotCount || count == GetSlotCount(wheel)) {
        return false;
    }
    Rhythm after = m_rhythm;
    WheelRhythm& resized = after.m_wheels[Index(wheel)];
    // With the same span kept, a turn that followed the slots is fixed at its present length. A
    // wheel of 4 slots set to 6 then still turns in 4 beats, with its slots closer together.
    if (m_rhythm.m_sameSpan && resized.m_turnBeats == kTurnFollowsSlots) {
        // Asks the session's own rhythm, which still has the old slot count.
        resized.m_turnBeats = GetTurnBeats(wheel);
    }
    ResizeWheel(resized, count);
    return Commit(std::move(after));
}

bool RhythmSession::SetLoops(int wheel, int loops)
{
    if (!IsShown(wheel)) {
        return false;
    }
    Rhythm after = m_rhythm;
    after.m_wheels[Index(wheel)].m_loopCount = loops;
    return Commit(std::move(after));
}

bool RhythmSession::SetTurnBeats(int wheel, int beats)
{
    // The value for "follows the slots" is accepted on its own, apart from the range of explicit
    // beats.
    if (!IsShown(wheel) || (beats != kTurnFollowsSlots && (beats < kMinTurnBeats || beats > kMaxTurnBeats))) {
        return false;
    }
    Rhythm after = m_rhythm;
    after.m_wheels[Index(wheel)].m_turnBeats = beats;
    return Commit(std::move(after));
}

bool RhythmSession::SetSwing(int wheel, int percent)
{
    if (!IsShown(wheel) || percent < kMinSwing || percent > kMaxSwing) {
        return false;
    }
    Rhythm after = m_rhythm;
    after.m_wheels[Index(wheel)].m_swing = percent;
    return Commit(std::move(after));
}

// Bypasses Commit: mute is no part of the rhythm's history, so this makes no undo step and sends
// no file state notice.
bool RhythmSession::SetMute(int wheel, bool muted)
{
    if (!IsShown(wheel) || GetWheel(wheel).m_muted == muted) {
        return false;
    }
    m_rhythm.m_wheels[Index(wheel)].m_muted = muted;
    Tell([wheel](SessionObserver& o) { o.WheelChanged(wheel); });
    return true;
}

// The practice setters all end here. They pass their values unchecked, and one value a file could
// not hold refuses the whole change.
bool RhythmSession::CommitPractice(const PracticeSettings& practice)
{
    Rhythm after = m_rhythm;
    after.m_practice = practice;
    // Only what a file can keep: every value the block reads back.
    if (after == m_rhythm || !RhythmExtras::IsWritable(after)) {
        return false;
    }
    return Commit(std::move(after));
}

// Sets the flag alone. Turn lengths stay as they are until SetSlotCount next resizes a wheel.
bool RhythmSession::SetSameSpan(bool same)
{
    if (same == m_rhythm.m_sameSpan) {
        return false;
    }
    Rhythm after = m_rhythm;
    after.m_sameSpan = same;
    return Commit(std::move(after));
}

bool RhythmSession::SetCountIn(int bars, int beatsPerBar)
{
    PracticeSettings practice = m_rhythm.m_practice;
    practice.m_countInBars = bars;
    practice.m_countInBeats = beatsPerBar;
    return CommitPractice(practice);
}

bool RhythmSession::SetClick(ClickLevel level)
{
    PracticeSettings practice = m_rhythm.m_practice;
    practice.m_click = level;
    return CommitPractice(practice);
}

bool RhythmSession::SetTrainer(bool on, const Tempo& from, const Tempo& to, const Tempo& step, int everyCycles)
{
    PracticeSettings practice = m_rhythm.m_practice;
    practice.m_trainer = on;
    // Tempos are kept as whole hundredths of a BPM: 120 BPM is stored as 12000.
    practice.m_trainerFrom = from.GetHundredthsBpm();
    practice.m_trainerTo = to.GetHundredthsBpm();
    practice.m_trainerStep = step.GetHundredthsBpm();
    practice.m_trainerEvery = everyCycles;
    return CommitPractice(practice);
}

bool RhythmSession::SetDrill(bool on, int soundingCycles, int silentCycles, const std::vector<int>& wheels,
                             bool clickKeepsGoing)
{
    PracticeSettings practice = m_rhythm.m_practice;
    practice.m_drill = on;
    practice.m_drillSounding = soundingCycles;
    practice.m_drillSilent = silentCycles;
    practice.m_drillWheels = wheels;
    // Sorted so that the same wheels picked in another order compare equal and make no undo step:
    // {2, 0} and {0, 2} are one setting. Repeated numbers are not removed.
    std::sort(practice.m_drillWheels.begin(), practice.m_drillWheels.end());
    practice.m_drillClick = clickKeepsGoing;
    return CommitPractice(practice);
}

bool RhythmSession::SetTempo(int milliseconds)
{
    // Tested before the conversion, so a beat of 0 or fewer milliseconds never becomes a Tempo.
    if (!RhythmTempo::IsPlayable(milliseconds)) {
        return false;
    }
    return SetTempo(Tempo::FromMilliseconds(milliseconds));
}

bool RhythmSession::SetTempo(const Tempo& tempo)
{
    if (!tempo.IsPlayable()) {
        return false;
    }
    Rhythm after = m_rhythm;
    // Sets milliseconds and BPM together; changing one alone could leave a pair that does not
    // agree.
    RhythmTempo::Set(after, tempo);
    return Commit(std::move(after));
}

// Gives each wheel its count, a common turn length and a sound on its first step, all in one undo
// step. The counts are checked before anything is built.
bool RhythmSession::SetRatio(const std::vector<int>& counts, const std::vector<WheelSlot>& sounds)
{
    const int wheels = static_cast<int>(counts.size());
    if (wheels < 2 || wheels > kMaxShownWheelCount) {
        return false;
    }
    for (const int count : counts) {
        if (count < kMinSlotCount || count > kMaxSlotCount) {
            return false;
        }
    }
    const int span = RatioText::SpanOf(counts);
    Rhythm after = m_rhythm;
    // Wheels that remain keep their slots and settings for the loop below to adapt; added ones
    // start as a single rest.
    after.m_wheels.resize(Index(wheels), NewWheel());
    for (int w = 0; w < wheels; ++w) {
        WheelRhythm& wheel = after.m_wheels[Index(w)];
        if (SlotCountOf(wheel) != counts[Index(w)]) {
            ResizeWheel(wheel, counts[Index(w)]);
        }
        // All wheels turn in the same number of beats, so their different slot counts sound
        // against each other within one shared turn.
        wheel.m_turnBeats = span;
        SlotPattern pattern = PatternOf(wheel);
        const auto first = std::find_if(pattern.begin(), pattern.end(), [](const WheelSlot& slot) { return !slot.IsRest(); });
        if (first != pattern.end()) {
            // Turns the pattern back until its first sound is on step 0: rest, rest, A, B has its
            // first sound at index 2, is rotated by -2 and becomes A, B, rest, rest.
            pattern = WheelPattern::RotatedLater(pattern, -static_cast<int>(first - pattern.begin()));
        } else if (Index(w) < sounds.size() && !sounds[Index(w)].IsRest()) {
            // A wheel of rests only gets its given sound on every slot. Without one, or when that
            // is a rest too, it stays silent.
            pattern.assign(pattern.size(), sounds[Index(w)]);
        }
        SetPatternOf(wheel, pattern);
    }
    return Commit(std::move(after));
}

bool RhythmSession::SetWheelCount(int count)
{
    if (count < kMinWheelCount || count > kMaxShownWheelCount || count == GetWheelCount()) {
        return false;
    }
    Rhythm after = m_rhythm;
    // Works on the whole list: added wheels are single rests, and a smaller count cuts wheels from
    // the end, unshown ones included.
    after.m_wheels.resize(Index(count), NewWheel());
    return Commit(std::move(after));
}

bool RhythmSession::Clear(int wheel)
{
    // The order matters: GetPattern would throw for a wheel that does not exist, so IsShown has to
    // fail first. Rotate, Reverse and FillEvery rely on the same short circuit.
    return IsShown(wheel) && CommitPattern(wheel, WheelPattern::Cleared(GetPattern(wheel)));
}

bool RhythmSession::Rotate(int wheel, int steps)
{
    return IsShown(wheel) && CommitPattern(wheel, WheelPattern::RotatedLater(GetPattern(wheel), steps));
}

bool RhythmSession::Reverse(int wheel)
{
    return IsShown(wheel) && CommitPattern(wheel, WheelPattern::Reversed(GetPattern(wheel)));
}

bool RhythmSession::FillEvery(int wheel, int every, const WheelSlot& sound)
{
    return IsShown(wheel) && CommitPattern(wheel, WheelPattern::FilledEvery(GetPattern(wheel), every, sound));
}

bool RhythmSession::EuclideanFill(int wheel, int hits, int rotation, const WheelSlot& sound)
{
    if (!IsShown(wheel)) {
        return false;
    }
    const SlotPattern before = GetPattern(wheel);
    // Sized by the present pattern, so the fill spreads its hits over the slots there are and does
    // not change their number.
    const std::vector<bool> onsets = WheelPattern::Euclidean(hits, static_cast<int>(before.size()), rotation);
    return CommitPattern(wheel, WheelPattern::WithHits(before, onsets, sound));
}

// Answers false even after copying, as the rhythm has not changed. A wheel that is not shown
// leaves the earlier copy in place.
bool RhythmSession::Copy(int wheel)
{
    if (IsShown(wheel)) {
        m_copied = GetPattern(wheel);
    }
    return false;
}

bool RhythmSession::Paste(int wheel)
{
    if (!IsShown(wheel) || !m_copied || m_copied->empty()) {
        return false;
    }
    Rhythm after = m_rhythm;
    WheelRhythm& target = after.m_wheels[Index(wheel)];
    const int count = static_cast<int>(m_copied->size());
    // Resized through ResizeWheel, not by SetPatternOf alone, so that the hidden slots follow the
    // new count. The pasted pattern then overwrites the visible ones.
    if (count != SlotCountOf(target)) {
        ResizeWheel(target, count);
    }
    SetPatternOf(target, *m_copied);
    return Commit(std::move(after));
}

bool RhythmSession::Undo()
{
    return StepHistory(&RhythmHistory::Undo);
}

bool RhythmSession::Redo()
{
    return StepHistory(&RhythmHistory::Redo);
}

// Shared by Undo and Redo, which differ only in the history method they pass. That method replaces
// m_rhythm through ShowFromHistory before it returns; with nothing to step to, no notice goes out.
bool RhythmSession::StepHistory(bool (RhythmHistory::*step)())
{
    const Snapshot before = Snap();
    if (!(m_history.*step)()) {
        return false;
    }
    TellReplaced(before);
    return true;
}

// Replaces the rhythm outside Commit and resets the history, so the rhythm that was there cannot
// be brought back with Undo.
void RhythmSession::New()
{
    const Snapshot before = Snap();
    Rhythm rhythm = NewRhythm();
    CarryMutes(m_rhythm, rhythm);
    m_rhythm = std::move(rhythm);
    m_history.Reset(m_rhythm);
    m_fileState.StartNew(m_rhythm);
    TellReplaced(before);
}

// Turns what was read into what the session shows, filling in wheels the reader skipped. The sound
// names and the extras warning are not taken over, as ReadFile has used them by then.
Rhythm RhythmSession::Loaded(Rhythm read) const
{
    Rhythm rhythm;
    rhythm.m_tempo = read.m_tempo;
    rhythm.m_tempoHundredths = read.m_tempoHundredths;
    rhythm.m_practice = read.m_practice;
    const int shown = std::min(static_cast<int>(read.m_wheels.size()), kMaxShownWheelCount);
    for (int m = 0; m < static_cast<int>(read.m_wheels.size()); ++m) {
        WheelRhythm wheel = std::move(read.m_wheels[Index(m)]);
        if (wheel.m_skipped && m < shown) {
            // A shown wheel whose counts the file could not say stays as it
            // was, or as a new wheel shows.
            wheel = m < GetWheelCount() ? m_rhythm.m_wheels[Index(m)] : NewWheel();
        } else if (wheel.m_skipped) {
            // An unshown one is kept as a wheel would leave it, one rest, so
            // the rhythm can still be saved.
            wheel = NewWheel();
            // Uses the session's own rest icon in place of the one NewWheel puts in.
            wheel.m_icons = {m_restIcon};
        }
        rhythm.m_wheels.push_back(std::move(wheel));
    }
    // Comes last so that it also settles the mute of wheels filled in above.
    CarryMutes(m_rhythm, rhythm);
    return rhythm;
}

// Changes nothing in the session. Open and OpenCopy put the result in place only after this
// answers true, so a refused file leaves rhythm, history and path as they were.
bool RhythmSession::ReadFile(const wxString& path, wxString& problem, Rhythm& shown, OpenReport* report)
{
    const std::string file = FilePath(path);
    if (file.empty()) {
        problem = kUnspellableName;
        return false;
    }
    Rhythm read;
    RhythmProblem refusal;
    if (!RhythmReader::Read(file, read, refusal)) {
        problem = Reason(refusal.Describe());
        return false;
    }
    // Must run before Loaded, which drops the names that the sounds are found by.
    const std::string lost = m_restoreSounds ? m_restoreSounds(read) : std::string();
    const std::string warning = read.m_extrasWarning;
    // The names served to find the sounds again; the rhythm shown holds the
    // numbers they gave.
    shown = Loaded(std::move(read));
    // Filled on success only, so after a refusal the caller's report is as it was. A caller that
    // wants none passes null.
    if (report != nullptr) {
        report->m_extrasWarning = warning;
        report->m_lostSounds = lost;
        report->m_unshownWheels = static_cast<int>(shown.m_wheels.size()) -
                                  std::min(static_cast<int>(shown.m_wheels.size()), kMaxShownWheelCount);
    }
    return true;
}

bool RhythmSession::Open(const wxString& path, wxString& problem, OpenReport* report)
{
    Rhythm shown;
    if (!ReadFile(path, problem, shown, report)) {
        return false;
    }
    const Snapshot before = Snap();
    m_rhythm = std::move(shown);
    m_history.Reset(m_rhythm);
    // Ties the session to the path, with the rhythm as now shown as the stored state, including
    // wheels filled in or sounds mapped while loading.
    m_fileState.Stored(path, m_rhythm);
    TellReplaced(before);
    return true;
}

bool RhythmSession::OpenCopy(const wxString& path, wxString& problem, OpenReport* report)
{
    Rhythm shown;
    if (!ReadFile(path, problem, shown, report)) {
        return false;
    }
    const Snapshot before = Snap();
    m_rhythm = std::move(shown);
    m_history.Reset(m_rhythm);
    // The one difference from Open: the file state starts as for a new rhythm instead of being
    // tied to the path that was read.
    m_fileState.StartNew(m_rhythm);
    TellReplaced(before);
    return true;
}

bool RhythmSession::Save(const wxString& path, wxString& problem)
{
    // The file is written first, so a failed save leaves the path and the modified state
    // untouched.
    if (!WriteFile(path, problem)) {
        return false;
    }
    const Snapshot before = Snap();
    m_fileState.Stored(path, m_rhythm);
    m_history.MarkSaved();
    // Saving changes no slot or setting, so only file state and history notices can be due.
    TellState(before);
    return true;
}

bool RhythmSession::SaveCopy(const wxString& path, wxString& problem) const
{
    // Neither the file state nor the history hears of it, so the session stays tied to its own
    // file and as modified as before.
    return WriteFile(path, problem);
}

bool RhythmSession::WriteFile(const wxString& path, wxString& problem) const
{
    const std::string file = FilePath(path);
    if (file.empty()) {
        problem = kUnspellableName;
        return false;
    }
    // The changes below are made to a copy: the session's rhythm keeps its explicit turn lengths
    // and gains no sound names from saving.
    Rhythm written = m_rhythm;
    for (int m = 0; m < GetWheelCount(); ++m) {
        // A turn equal to the slot count plays as the default does and
        // leaves the file as it would be without turn lengths. The wheels
        // kept unshown go back as the file had them.
        WheelRhythm& wheel = written.m_wheels[Index(m)];
        // A wheel of 4 slots with a turn of 4 beats is written as following its slots; with a turn
        // of 3 it keeps the 3.
        if (wheel.m_turnBeats == SlotCountOf(wheel)) {
            wheel.m_turnBeats = kTurnFollowsSlots;
        }
    }
    if (m_nameSounds) {
        m_nameSounds(written);
    }
    std::string reason;
    if (!RhythmWriter::Write(file, written, reason)) {
        problem = Reason(reason);
        return false;
    }
    return true;
}

// Tells observers even when the state is the same, so SetPlaying, SetRepeat and SetPosition
// compare before they call it.
void RhythmSession::SetTransport(const TransportState& state)
{
    m_transport = state;
    Tell([](SessionObserver& o) { o.TransportChanged(); });
}

bool RhythmSession::SetPlaying(bool playing)
{
    if (m_transport.m_playing == playing) {
        return false;
    }
    TransportState state = m_transport;
    state.m_playing = playing;
    SetTransport(state);
    return true;
}

bool RhythmSession::SetRepeat(bool repeat)
{
    if (m_transport.m_repeat == repeat) {
        return false;
    }
    TransportState state = m_transport;
    state.m_repeat = repeat;
    SetTransport(state);
    return true;
}

void RhythmSession::Tick(const TransportTick& tick)
{
    // Stored directly, not through SetTransport, so that a tick sends TransportMoved and not
    // TransportChanged.
    m_transport.m_tick = tick;
    Tell([](SessionObserver& o) { o.TransportMoved(); });
    // Any moment other than playing ends playback. Observers get the tick first and then
    // TransportChanged, which SetPlaying leaves out if playback was already off.
    if (tick.m_moment != TransportTick::Moment::kPlaying) {
        SetPlaying(false);
    }
}

bool RhythmSession::SetPosition(std::int64_t frame)
{
    if (m_transport.m_position == frame) {
        return false;
    }
    TransportState state = m_transport;
    state.m_position = frame;
    SetTransport(state);
    return true;
}
