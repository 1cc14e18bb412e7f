// SPDX-License-Identifier: MIT
#include "RhythmSession.h"

#include "../rhythm/RhythmExamples.h"
#include "RecordingSessionObserver.h"
#include "RhythmReader.h"
#include "RhythmWriter.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using Told = std::vector<std::string>;

// Wheel 1: four slots, wheel positions 0..3 hold icons 3, 5, 0, 0; in play
// order (positions 0, 3, 2, 1) samples 2, -1, -1, 4 at 255, 255, 255, 65.
// Wheel 2: three slots, icon 1 with sample 6 on position 0, then rests.
Rhythm StartRhythm()
{
    // Icons are listed by wheel position, samples and volumes by play step. In a wheel of n slots,
    // position p is played at step (n - p) % n. Icon 5 on position 1 of four is therefore step 3,
    // and its sample 4 and volume 65 stand last in their lists.
    return MakeRhythm(250, {Wheel(2, {3, 5, 0, 0}, {2, -1, -1, 4}, {255, 255, 255, 65}),
                            Wheel(1, {1, 0, 0}, {6, -1, -1}, {255, 255, 255})});
}

// A session showing StartRhythm, opened from start.dv, with a recorder that
// hears only what comes after.
class SessionFixture : public ::testing::Test
{
protected:
    // The order matters: the file must exist before Open, and the recorder is added last so that
    // it does not hear the opening. Each test thus starts with an empty list, the path start.dv
    // and nothing to undo.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsOk());
        ASSERT_TRUE(RhythmWriter::Write(Path("start.dv").ToStdString(), StartRhythm()));
        wxString problem;
        ASSERT_TRUE(session.Open(Path("start.dv"), problem)) << problem;
        ASSERT_EQ(session.GetRhythm(), StartRhythm());
        session.AddObserver(recorder);
    }
    // Runs before the members are destroyed. The recorder is declared after the session and so
    // goes first; it must be off the session's list by then.
    void TearDown() override { session.RemoveObserver(recorder); }

    // The session takes wxString paths, while the reader, the writer and the byte helpers take
    // std::string; tests use this for the first and folder.Path for the others.
    wxString Path(const std::string& name) const { return wxString::FromUTF8(folder.Path(name)); }

    TempFolder folder;
    RhythmSession session;
    RecordingSessionObserver recorder;
};

// One action on the session showing StartRhythm: `prepare` runs unheard,
// then `act` is heard. `expected` makes the rhythm it should leave out of
// StartRhythm.
struct ActionCase
{
    // Also the name of the generated test, so it must be unique and hold only letters and digits.
    const char* name;
    // May be null when the action needs no earlier state.
    std::function<void(RhythmSession&, const SessionFixture&)> prepare;
    std::function<bool(RhythmSession&, const wxString& folder)> act;
    // The result act must return: false both for a refused value and for one that changes nothing.
    bool changed;
    // Edits a fresh StartRhythm(). An empty body means the rhythm must end as it was opened,
    // either untouched or brought back by an undo.
    std::function<void(Rhythm&)> expected;
    // What the recorder must hear, in exactly this order; a missing, extra or reordered entry
    // fails the case.
    Told told;
};

// Google Test calls this to print the parameter of a failed case; it cannot print the
// std::function members in a readable way by itself.
void PrintTo(const ActionCase& action, std::ostream* os)
{
    *os << action.name;
}

// Joins the ready session of the fixture with one row of kActions as the parameter.
class SessionActions : public SessionFixture, public ::testing::WithParamInterface<ActionCase>
{
};

// Icon 8, sample 9, volume 130: the sound that EuclideanFill and SetRatio are given to place.
const WheelSlot kClap{8, 9, 130};

// Rows give name, prepare, act, changed, expected and told. Wheel numbers and positions in the
// calls count from 0. An ordinary edit is told as what it touched, then file, then history; a row
// with changed false tells nothing at all.
const ActionCase kActions[] = {
    {"DropPutsIconAndSampleAtHighVolume", nullptr,
     [](RhythmSession& s, const wxString&) { return s.DropSound(0, 1, 9, 7); }, true,
     [](Rhythm& r) {
         // Position 1 of four slots is step 3, so icon 9 goes to the second place while sample 7
         // goes to the last. The volume there rises from 65 to 255. The volume cases below address
         // slots by position in the same way: SetVolume on position 3 changes step 1.
         r.m_wheels[0].m_icons = {3, 9, 0, 0};
         r.m_wheels[0].m_samples = {2, -1, -1, 7};
         r.m_wheels[0].m_volumes = {255, 255, 255, 255};
     },
     {"wheel 0", "file", "history"}},
    {"DropOutsideTheRingChangesNothing", nullptr,
     [](RhythmSession& s, const wxString&) { return s.DropSound(0, 4, 9, 7); }, false, [](Rhythm&) {}, {}},
    {"DropOnAWheelNotThereChangesNothing", nullptr,
     [](RhythmSession& s, const wxString&) { return s.DropSound(2, 0, 9, 7); }, false, [](Rhythm&) {}, {}},
    {"CycleVolumeGoesLowToMedium", nullptr,
     [](RhythmSession& s, const wxString&) { return s.CycleVolume(0, 1); }, true,
     [](Rhythm& r) { r.m_wheels[0].m_volumes = {255, 255, 255, 130}; }, {"wheel 0", "file", "history"}},
    {"SetVolumeByWheelPosition", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetVolume(0, 3, 65); }, true,
     [](Rhythm& r) { r.m_wheels[0].m_volumes = {255, 65, 255, 65}; }, {"wheel 0", "file", "history"}},
    {"SmallerSlotCountHidesTheLastSteps", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetSlotCount(0, 2); }, true,
     [](Rhythm& r) {
         // Steps 0 and 1 stay, steps 2 and 3 are hidden. The hidden icons are kept in play order,
         // unlike m_icons, so icon 5 of step 3 is last in its list, beside its sample 4 and volume
         // 65.
         WheelRhythm& w = r.m_wheels[0];
         w.m_icons = {3, 0};
         w.m_samples = {2, -1};
         w.m_volumes = {255, 255};
         w.m_hiddenIcons = {0, 5};
         w.m_hiddenSamples = {-1, 4};
         w.m_hiddenVolumes = {255, 65};
     },
     {"wheel 0", "file", "history"}},
    {"LargerSlotCountShowsHiddenSlotsThenRests",
     [](RhythmSession& s, const SessionFixture&) { s.SetSlotCount(0, 3); },
     [](RhythmSession& s, const wxString&) { return s.SetSlotCount(0, 5); }, true,
     [](Rhythm& r) {
         // Going 4, 3, 5 brings step 3 back from the hidden lists and adds step 4 as a rest at
         // 255. A slot keeps its step, not its position: icon 5 at step 3 moves from position 4 -
         // 3 = 1 to 5 - 3 = 2. Here only the wheel is told, since the unheard change to 3 slots
         // came just before.
         WheelRhythm& w = r.m_wheels[0];
         w.m_icons = {3, 0, 5, 0, 0};
         w.m_samples = {2, -1, -1, 4, -1};
         w.m_volumes = {255, 255, 255, 65, 255};
     },
     {"wheel 0"}},
    {"SameSlotCountChangesNothing", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetSlotCount(0, 4); }, false, [](Rhythm&) {}, {}},
    {"Loops", nullptr, [](RhythmSession& s, const wxString&) { return s.SetLoops(1, 5); }, true,
     [](Rhythm& r) { r.m_wheels[1].m_loopCount = 5; }, {"wheel 1", "file", "history"}},
    {"TurnLength", nullptr, [](RhythmSession& s, const wxString&) { return s.SetTurnBeats(1, 4); }, true,
     [](Rhythm& r) { r.m_wheels[1].m_turnBeats = 4; }, {"wheel 1", "file", "history"}},
    {"TurnLengthAboveSixteenIsRefused", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetTurnBeats(1, 17); }, false, [](Rhythm&) {}, {}},
    {"Swing", nullptr, [](RhythmSession& s, const wxString&) { return s.SetSwing(0, 30); }, true,
     [](Rhythm& r) { r.m_wheels[0].m_swing = 30; }, {"wheel 0", "file", "history"}},
    {"SwingAboveTheMostIsRefused", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetSwing(0, kMaxSwing + 1); }, false, [](Rhythm&) {}, {}},
    {"Tempo", nullptr, [](RhythmSession& s, const wxString&) { return s.SetTempo(180); }, true,
     [](Rhythm& r) { r.m_tempo = 180; }, {"tempo", "file", "history"}},
    {"TempoThatDoesNotPlayIsRefused", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetTempo(0); }, false, [](Rhythm&) {}, {}},
    {"CountInOfTwoBarsOfThree", nullptr, [](RhythmSession& s, const wxString&) { return s.SetCountIn(2, 3); }, true,
     [](Rhythm& r) {
         // The arguments are bars, then beats in a bar. Both arrive in one call and are told once,
         // as practice and not as a wheel.
         r.m_practice.m_countInBars = 2;
         r.m_practice.m_countInBeats = 3;
     },
     {"practice", "file", "history"}},
    {"CountInOfThreeBarsIsRefused", nullptr, [](RhythmSession& s, const wxString&) { return s.SetCountIn(3, 0); },
     false, [](Rhythm&) {}, {}},
    {"ClickAtMediumLevel", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetClick(ClickLevel::kMedium); }, true,
     [](Rhythm& r) { r.m_practice.m_click = ClickLevel::kMedium; }, {"practice", "file", "history"}},
    {"ClickOffWhenOffChangesNothing", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetClick(ClickLevel::kOff); }, false, [](Rhythm&) {}, {}},
    {"TrainerFrom40To80By4Every2", nullptr,
     [](RhythmSession& s, const wxString&) {
         // Tempos are in hundredths of a BPM: from 4000 (40 BPM) to 8000 (80 BPM) in steps of 400
         // (4 BPM), with 2 as the last argument for how often.
         return s.SetTrainer(true, Tempo::FromHundredthsBpm(4000), Tempo::FromHundredthsBpm(8000),
                             Tempo::FromHundredthsBpm(400), 2);
     },
     true,
     [](Rhythm& r) {
         // Only these four fields differ from the opened rhythm; the step of 4 BPM passed to
         // SetTrainer needs no line here.
         r.m_practice.m_trainer = true;
         r.m_practice.m_trainerFrom = 4000;
         r.m_practice.m_trainerTo = 8000;
         r.m_practice.m_trainerEvery = 2;
     },
     {"practice", "file", "history"}},
    {"TrainerBeyond400BpmIsRefused", nullptr,
     [](RhythmSession& s, const wxString&) {
         // 40001 is 400.01 BPM, the smallest amount above the 400 in the case's name, so the end
         // tempo is checked to the hundredth.
         return s.SetTrainer(true, Tempo::FromHundredthsBpm(4000), Tempo::FromHundredthsBpm(40001),
                             Tempo::FromHundredthsBpm(400), 2);
     },
     false, [](Rhythm&) {}, {}},
    {"DrillOfTheSecondWheel", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetDrill(true, 1, 2, {1}, false); }, true,
     [](Rhythm& r) {
         // The list holds wheel indexes from 0, so {1} is the second wheel. The next case asks for
         // {2}, which this rhythm of two wheels does not have, and is refused.
         r.m_practice.m_drill = true;
         r.m_practice.m_drillSilent = 2;
         r.m_practice.m_drillWheels = {1};
         r.m_practice.m_drillClick = false;
     },
     {"practice", "file", "history"}},
    {"DrillOfAWheelNotThereIsRefused", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetDrill(true, 1, 1, {2}, true); }, false, [](Rhythm&) {}, {}},
    {"UndoTakesTheTrainerBack",
     [](RhythmSession& s, const SessionFixture&) {
         // The edit itself would be told as practice; taking it back is told as a change of the
         // whole rhythm, as every undo and redo in this table is.
         s.SetTrainer(true, Tempo::FromHundredthsBpm(4000), Tempo::FromHundredthsBpm(8000),
                      Tempo::FromHundredthsBpm(400), 2);
     },
     [](RhythmSession& s, const wxString&) { return s.Undo(); }, true, [](Rhythm&) {},
     {"rhythm", "file", "history"}},
    {"MoreWheelsAreNewRests", nullptr, [](RhythmSession& s, const wxString&) { return s.SetWheelCount(3); }, true,
     [](Rhythm& r) { r.m_wheels.push_back(Wheel(1, {0}, {-1}, {255})); }, {"wheel count", "file", "history"}},
    {"FewerWheelsDropTheLast", nullptr, [](RhythmSession& s, const wxString&) { return s.SetWheelCount(1); },
     true, [](Rhythm& r) { r.m_wheels.pop_back(); }, {"wheel count", "file", "history"}},
    {"RotateOneStepLater", nullptr, [](RhythmSession& s, const wxString&) { return s.Rotate(0, 1); }, true,
     [](Rhythm& r) {
         // Each slot moves one step later and the last step wraps to the first: sample 2 goes from
         // step 0 to 1, sample 4 from step 3 to 0. Later steps have lower positions, so the icon
         // list shifts left while samples and volumes shift right.
         r.m_wheels[0].m_icons = {5, 0, 0, 3};
         r.m_wheels[0].m_samples = {4, 2, -1, -1};
         r.m_wheels[0].m_volumes = {65, 255, 255, 255};
     },
     {"wheel 0", "file", "history"}},
    {"EuclideanTwoOfFourTurnedOneLater", nullptr,
     [](RhythmSession& s, const wxString&) { return s.EuclideanFill(0, 2, 1, kClap); }, true,
     [](Rhythm& r) {
         // Two hits in four steps fall on steps 0 and 2, and turning them one later gives 1 and 3.
         // The fill replaces the whole wheel: sample 2 on step 0 becomes a rest at 255, and the
         // hits take all three values of kClap.
         r.m_wheels[0].m_icons = {0, 8, 0, 8};
         r.m_wheels[0].m_samples = {-1, 9, -1, 9};
         r.m_wheels[0].m_volumes = {255, 130, 255, 130};
     },
     {"wheel 0", "file", "history"}},
    {"MoveSlotLeavesARestBehind", nullptr,
     [](RhythmSession& s, const wxString&) { return s.MoveSlot(0, 0, 1, 1, false); }, true,
     [](Rhythm& r) {
         // Position 0 of the first wheel moves to position 1 of the second. That is step 3 - 1 = 2
         // of three, so sample 2 lands last. Both slots had volume 255, so no volume changes. Each
         // wheel is told, but the move is a single edit.
         r.m_wheels[0].m_icons = {0, 5, 0, 0};
         r.m_wheels[0].m_samples = {-1, -1, -1, 4};
         r.m_wheels[1].m_icons = {1, 3, 0};
         r.m_wheels[1].m_samples = {6, -1, 2};
     },
     {"wheel 0", "wheel 1", "file", "history"}},
    {"PasteTakesTheCopiedCount", [](RhythmSession& s, const SessionFixture&) { s.Copy(1); },
     [](RhythmSession& s, const wxString&) { return s.Paste(0); }, true,
     [](Rhythm& r) {
         // The four-slot wheel takes the three slots of the copied one. Its own step 3, icon 5
         // with sample 4 at 65, goes to the hidden lists as if the count had been lowered. The
         // loop count stays 2: it is not taken from the copied wheel, which has 1.
         WheelRhythm& w = r.m_wheels[0];
         w.m_icons = {1, 0, 0};
         w.m_samples = {6, -1, -1};
         w.m_volumes = {255, 255, 255};
         w.m_hiddenIcons = {5};
         w.m_hiddenSamples = {4};
         w.m_hiddenVolumes = {65};
     },
     {"wheel 0", "file", "history"}},
    {"MuteIsNoEdit", nullptr, [](RhythmSession& s, const wxString&) { return s.SetMute(1, true); }, true,
     [](Rhythm&) {}, {"wheel 1"}},
    {"UndoGoesBackToTheOpenedRhythm", [](RhythmSession& s, const SessionFixture&) { s.SetTempo(180); },
     [](RhythmSession& s, const wxString&) { return s.Undo(); }, true, [](Rhythm&) {},
     {"rhythm", "file", "history"}},
    {"UndoWithNothingDoneChangesNothing", nullptr, [](RhythmSession& s, const wxString&) { return s.Undo(); },
     false, [](Rhythm&) {}, {}},
    {"RedoDoesTheEditAgain",
     [](RhythmSession& s, const SessionFixture&) {
         // Redo needs an undone edit, so the tempo is set and taken back first; neither is heard.
         s.SetTempo(180);
         s.Undo();
     },
     [](RhythmSession& s, const wxString&) { return s.Redo(); }, true, [](Rhythm& r) { r.m_tempo = 180; },
     {"rhythm", "file", "history"}},
    {"OpenShowsTheFileWithNothingToUndo", [](RhythmSession& s, const SessionFixture&) { s.SetTempo(180); },
     [](RhythmSession& s, const wxString& folder) {
         // The test body writes two.dv before it runs any action.
         wxString problem;
         return s.Open(folder + "/two.dv", problem);
     },
     true,
     [](Rhythm& r) {
         // Must equal the rhythm the test body writes to two.dv; change both together. The history
         // is told because the tempo edit made before the opening can no longer be undone.
         r = MakeRhythm(200, {Wheel(2, {4, 0, 7}, {5, 8, -1}, {255, 130, 255}),
                              WithSwing(WithTurn(Wheel(1, {2, 0, 2, 0}, {3, -1, 3, -1}, {255, 255, 65, 255}), 3), 20)});
     },
     {"rhythm", "file", "history"}},
    {"RatioSetsSlotCountsAndOneSpan", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetRatio({3, 4}, {kClap, kClap}); }, true,
     [](Rhythm& r) {
         // The wheel goes from 4 to 3 slots, so its step 3 is hidden. The turn is 4, the largest
         // number of the ratio, on both wheels, so 3 slots and 4 slots fill the same span. Both
         // wheels already have sounds, so kClap is not used.
         WheelRhythm& w = r.m_wheels[0];
         w.m_icons = {3, 0, 0};
         w.m_samples = {2, -1, -1};
         w.m_volumes = {255, 255, 255};
         w.m_hiddenIcons = {5};
         w.m_hiddenSamples = {4};
         w.m_hiddenVolumes = {65};
         w.m_turnBeats = 4;
         // The second wheel grows from 3 to 4 slots; nothing was hidden, so the added step is a
         // rest at 255.
         r.m_wheels[1] = WithTurn(Wheel(1, {1, 0, 0, 0}, {6, -1, -1, -1}, {255, 255, 255, 255}), 4);
     },
     {"wheel 0", "wheel 1", "file", "history"}},
    {"RatioPutsEachFirstSoundFirstAndFillsAnEmptyWheel",
     [](RhythmSession& s, const SessionFixture&) { s.Rotate(1, 1); },
     [](RhythmSession& s, const wxString&) { return s.SetRatio({4, 3, 2}, {kClap, kClap, kClap}); }, true,
     [](Rhythm& r) {
         // The prepare step turned the second wheel one later, putting sample 6 on step 1. The
         // ratio turns it back so that its first sound is on step 0, which leaves just the new
         // turn as a difference from StartRhythm(). No file change is told, as the rhythm was
         // already modified.
         r.m_wheels[0].m_turnBeats = 4;
         r.m_wheels[1].m_turnBeats = 4;
         // The third wheel did not exist, so it is added and both of its slots are filled with
         // kClap. It has no told entry of its own: the wheel count covers it.
         r.m_wheels.push_back(WithTurn(Wheel(1, {8, 8}, {9, 9}, {130, 130}), 4));
     },
     {"wheel count", "wheel 0", "wheel 1", "history"}},
    {"RatioOfOneWheelIsRefused", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetRatio({3}, {kClap}); }, false, [](Rhythm&) {}, {}},
    {"RatioBeyondSixteenSlotsIsRefused", nullptr,
     [](RhythmSession& s, const wxString&) { return s.SetRatio({3, 17}, {kClap, kClap}); }, false, [](Rhythm&) {},
     {}},
    {"SaveMakesTheRhythmUnmodified", [](RhythmSession& s, const SessionFixture&) { s.SetTempo(180); },
     [](RhythmSession& s, const wxString& folder) {
         // A different name from start.dv, so the path changes too. Rhythm and history stay as
         // they are, which is why only the file is told.
         wxString problem;
         return s.Save(folder + "/saved.dv", problem);
     },
     true, [](Rhythm& r) { r.m_tempo = 180; }, {"file"}},
    {"NewIsOneRestAtTheDefaultTempo", nullptr,
     [](RhythmSession& s, const wxString&) {
         // New returns nothing, so the row supplies the true that changed is compared with. There
         // was no edit to forget here, and no history change is told, unlike the Open case above.
         s.New();
         return true;
     },
     true, [](Rhythm& r) { r = MakeRhythm(kDefaultTempoMs, {Wheel(1, {0}, {-1}, {255})}); }, {"rhythm", "file"}},
};

// Runs one row: prepare unheard, then act, then three checks on the returned value, the whole
// rhythm and the exact list of what was told.
TEST_P(SessionActions, LeaveTheRhythmAndTellWhatChanged)
{
    const ActionCase& action = GetParam();
    // Written for each row, though just the Open row reads it, so that the rows need no set-up of
    // their own outside the table.
    ASSERT_TRUE(RhythmWriter::Write(folder.Path("two.dv"),
                                    MakeRhythm(200, {Wheel(2, {4, 0, 7}, {5, 8, -1}, {255, 130, 255}),
                                                     WithSwing(WithTurn(Wheel(1, {2, 0, 2, 0}, {3, -1, 3, -1},
                                                                              {255, 255, 65, 255}),
                                                                        3),
                                                               20)})));
    if (action.prepare) {
        action.prepare(session, *this);
        // Drops what the prepare step told, so action.told describes act alone.
        recorder.m_told.clear();
    }
    EXPECT_EQ(action.act(session, wxString::FromUTF8(folder.Root())), action.changed);
    Rhythm expected = StartRhythm();
    action.expected(expected);
    EXPECT_EQ(session.GetRhythm(), expected);
    EXPECT_EQ(recorder.m_told, action.told);
}

INSTANTIATE_TEST_SUITE_P(Session, SessionActions, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

// The folder comes from a macro that the build must define as a string.
std::string DataFile(const char* name)
{
    return std::string(DROVANA_TEST_DATA_DIR) + "/session/" + name;
}

// Saves through the session and also through reader and writer alone. If both differ from the data
// file, the reader or writer changed it; if only again.dv differs, the session did.
TEST_F(SessionFixture, SaveAfterOpenWritesTheFileByteForByte)
{
    const std::string data = DataFile("two-wheels-swing.dv");
    wxString problem;
    ASSERT_TRUE(session.Open(wxString::FromUTF8(data), problem)) << problem;
    ASSERT_TRUE(session.Save(Path("again.dv"), problem)) << problem;

    Rhythm read;
    ASSERT_TRUE(RhythmReader::Read(data, read));
    ASSERT_TRUE(RhythmWriter::Write(folder.Path("writer.dv"), read));
    const std::string saved = ReadBytes(folder.Path("again.dv"));
    EXPECT_EQ(saved, ReadBytes(folder.Path("writer.dv")));
    EXPECT_EQ(saved, ReadBytes(data));
}

// A copy is written as Save writes the file, but the current file, the
// modified mark and the history stay, and no view is told.
TEST_F(SessionFixture, SaveCopyWritesTheSameBytesAndLeavesTheFileAsItWas)
{
    // Without an unsaved edit, the checks below could not tell a copy from a real save, which
    // would clear the modified mark.
    ASSERT_TRUE(session.SetTempo(300));
    const wxString title = session.GetTitle();
    recorder.m_told.clear();
    wxString problem;
    ASSERT_TRUE(session.SaveCopy(Path("copy.dv"), problem)) << problem;
    EXPECT_EQ(recorder.m_told, Told{});
    EXPECT_EQ(session.GetPath(), Path("start.dv"));
    EXPECT_TRUE(session.IsModified());
    EXPECT_EQ(session.GetTitle(), title);
    EXPECT_TRUE(session.CanUndo());
    // The real save comes after the checks on path, title and mark, since it changes them; it
    // serves here as the measure for the copy's bytes.
    ASSERT_TRUE(session.Save(Path("saved.dv"), problem)) << problem;
    EXPECT_EQ(ReadBytes(folder.Path("copy.dv")), ReadBytes(folder.Path("saved.dv")));
    // A folder that does not exist makes the copy fail, and the caller must get a reason to show.
    EXPECT_FALSE(session.SaveCopy(Path("no such folder/copy.dv"), problem));
    EXPECT_FALSE(problem.empty());
}

TEST_F(SessionFixture, AFileWithMoreWheelsThanShownKeepsThemUntilAWheelCountIsChosen)
{
    // Three wheels on top of the two make five: the session shows kMaxShownWheelCount of them, and
    // the report counts the other two.
    Rhythm five = StartRhythm();
    five.m_wheels.push_back(Wheel(3, {2}, {1}, {65}));
    five.m_wheels.push_back(Wheel(4, {0, 6}, {-1, 5}, {255, 130}));
    five.m_wheels.push_back(Wheel(5, {7}, {3}, {130}));
    // A turn the file gives as long as the slot count stays in the file.
    five.m_wheels[3].m_turnBeats = 2;
    ASSERT_TRUE(RhythmWriter::Write(folder.Path("five.dv"), five));
    wxString problem;
    RhythmSession::OpenReport report;
    ASSERT_TRUE(session.Open(Path("five.dv"), problem, &report)) << problem;
    EXPECT_EQ(session.GetWheelCount(), kMaxShownWheelCount);
    EXPECT_EQ(report.m_unshownWheels, 2);
    EXPECT_EQ(session.GetRhythm(), five);
    // Index 3 is the first wheel that is not shown. It exists in the rhythm, so the refusal must
    // come from the shown count and not from the size of m_wheels.
    EXPECT_FALSE(session.DropSound(3, 0, 1, 1)) << "an unshown wheel takes no edit";

    ASSERT_TRUE(session.Save(Path("five-again.dv"), problem)) << problem;
    // Saving writes the wheels that are not shown as well, with the turn of the fourth, so opening
    // and saving loses nothing.
    EXPECT_EQ(ReadBytes(folder.Path("five-again.dv")), ReadBytes(folder.Path("five.dv")));

    // Choosing a count cuts the rhythm itself down to it, taking the third wheel and both unshown
    // ones in one edit that a single undo reverses.
    ASSERT_TRUE(session.SetWheelCount(2));
    EXPECT_EQ(session.GetRhythm().m_wheels.size(), 2u);
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.GetRhythm(), five) << "undo brings the unshown wheels back";
}

TEST_F(SessionFixture, AFileThatCannotBeReadChangesNothing)
{
    // Two ways to fail: a file that is not there, and one that ends after its third line.
    const struct
    {
        const char* name;
        const char* bytes; // null: no file
    } files[] = {{"missing.dv", nullptr}, {"cut.dv", "2\r\n250\r\n4\r\n"}};
    // An unsaved edit gives a failed Open something to lose: tempo, history and path are all
    // checked below.
    ASSERT_TRUE(session.SetTempo(300));
    recorder.m_told.clear();
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = folder.Path(file.name);
        if (file.bytes != nullptr) {
            ASSERT_TRUE(WriteBytes(path, file.bytes));
        }
        // Reads the same path directly to learn the reader's own refusal; the session must pass on
        // those words unchanged.
        Rhythm ignored;
        RhythmProblem refusal;
        ASSERT_FALSE(RhythmReader::Read(path, ignored, refusal));

        wxString problem;
        EXPECT_FALSE(session.Open(wxString::FromUTF8(path), problem));
        EXPECT_EQ(problem, wxString::FromUTF8(refusal.Describe()));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(session.GetTempo(), 300);
        EXPECT_TRUE(session.CanUndo());
        EXPECT_EQ(session.GetPath(), Path("start.dv"));
        EXPECT_TRUE(recorder.m_told.empty());
    }
}

TEST_F(SessionFixture, SaveThatFailsKeepsTheFileAndSaysWhy)
{
    ASSERT_TRUE(session.SetTempo(300));
    recorder.m_told.clear();
    wxString problem;
    // The folder is missing, so nothing can be written. The path must not move to the failed name,
    // or the next save would go there.
    EXPECT_FALSE(session.Save(Path("no-such-folder/x.dv"), problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(session.GetPath(), Path("start.dv"));
    EXPECT_TRUE(session.IsModified());
    EXPECT_TRUE(recorder.m_told.empty());
}

TEST_F(SessionFixture, UndoAfterOpenHasNothing)
{
    // Two different edits, so there is a real history for Open to throw away. Opening the same
    // path again reads the file afresh and does not keep the edits.
    ASSERT_TRUE(session.SetTempo(300));
    ASSERT_TRUE(session.SetLoops(0, 4));
    wxString problem;
    ASSERT_TRUE(session.Open(Path("start.dv"), problem)) << problem;
    EXPECT_FALSE(session.CanUndo());
    EXPECT_FALSE(session.CanRedo());
    EXPECT_FALSE(session.Undo());
    // With nothing to undo the label names no edit. The ampersand marks the menu's access key, and
    // the text after the tab is its shortcut.
    EXPECT_EQ(session.GetUndoLabel(), "&Undo\tCtrl+Z");
    EXPECT_EQ(session.GetRhythm(), StartRhythm());
}

TEST_F(SessionFixture, ModifiedAndTitleFollowEditsUndoAndSave)
{
    // The dash comes from a wide literal, so it does not depend on the encoding used for narrow
    // strings.
    const wxString dash = wxString(L" \u2014 ") + "Drovana";
    EXPECT_FALSE(session.IsModified());
    EXPECT_EQ(session.GetTitle(), "start.dv" + dash);

    ASSERT_TRUE(session.SetSwing(1, 10));
    EXPECT_TRUE(session.IsModified());
    EXPECT_EQ(session.GetTitle(), "*start.dv" + dash);
    // The mark follows the distance from the opened or saved rhythm, not whether edits were ever
    // made, so undoing back to it removes the star.
    ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(session.IsModified()) << "undo back to the opened rhythm";
    EXPECT_EQ(session.GetTitle(), "start.dv" + dash);
    ASSERT_TRUE(session.Redo());
    EXPECT_TRUE(session.IsModified());

    wxString problem;
    ASSERT_TRUE(session.Save(Path("other.dv"), problem)) << problem;
    EXPECT_FALSE(session.IsModified());
    EXPECT_EQ(session.GetTitle(), "other.dv" + dash);
    EXPECT_EQ(session.GetPath(), Path("other.dv"));
    // The save moved the unmodified point to the current step. Undo now leaves that point and redo
    // returns to it, the reverse of the first half.
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.IsModified()) << "undo past the save";
    ASSERT_TRUE(session.Redo());
    EXPECT_FALSE(session.IsModified()) << "redo to the saved rhythm";

    // An untitled rhythm has an empty path, though its title still shows a name.
    session.New();
    EXPECT_EQ(session.GetTitle(), "Untitled" + dash);
    EXPECT_EQ(session.GetPath(), "");
}

TEST_F(SessionFixture, MergedTempoEditsUndoAtOnceButNotAcrossASave)
{
    // Three tempo edits in a row become one step in the history, so the single undo below goes
    // from 220 straight to 250, not to 230.
    for (int tempo : {240, 230, 220}) {
        ASSERT_TRUE(session.SetTempo(tempo));
    }
    EXPECT_EQ(session.GetUndoLabel(), "&Undo Tempo\tCtrl+Z");
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.GetTempo(), 250);
    EXPECT_FALSE(session.CanUndo());
    EXPECT_EQ(session.GetRedoLabel(), "&Redo Tempo\tCtrl+Shift+Z");

    // Saved at 240, then changed to 230. If these two merged, undo would jump to 250 and the saved
    // state could not be reached again; it must stop at 240, where the rhythm is unmodified.
    ASSERT_TRUE(session.SetTempo(240));
    wxString problem;
    ASSERT_TRUE(session.Save(Path("start.dv"), problem)) << problem;
    ASSERT_TRUE(session.SetTempo(230));
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.GetTempo(), 240) << "the saved tempo is a step of its own";
    EXPECT_FALSE(session.IsModified());
}

TEST_F(SessionFixture, MuteStaysWithTheWheelAndIsNeitherSavedNorUndone)
{
    // Gives the history one known step, so the label can show that the mute added none and the
    // undo below has something to take back.
    ASSERT_TRUE(session.SetTempo(300));
    ASSERT_TRUE(session.SetMute(0, true));
    EXPECT_FALSE(session.SetMute(0, true)) << "already muted";
    EXPECT_EQ(session.GetUndoLabel(), "&Undo Tempo\tCtrl+Z");
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.GetWheel(0).m_muted) << "undo leaves the mute as it is";
    EXPECT_FALSE(session.IsModified());

    wxString problem;
    ASSERT_TRUE(session.Save(Path("muted.dv"), problem)) << problem;
    // start.dv was written before any mute, so equal bytes mean that the mute left no trace in the
    // file.
    EXPECT_EQ(ReadBytes(folder.Path("muted.dv")), ReadBytes(folder.Path("start.dv")));
}

TEST_F(SessionFixture, SoundsAreNamedOnSaveAndLookedUpOnOpen)
{
    std::vector<Rhythm> restored;
    // The first function runs on saving and adds names to the rhythm being written, keyed by
    // sample number; 6 is the one sample of the second wheel. The second runs on opening, may
    // change the sample numbers and returns a text about sounds it did not find.
    session.SetSoundNaming([](Rhythm& r) { r.m_soundNames[6] = {"My Kit", "Clap"}; },
                           [&restored](Rhythm& r) {
                               restored.push_back(r);
                               // Another number than the 6 in the file, so the check below can
                               // tell that the look-up's result is what the session keeps.
                               r.m_wheels[1].m_samples[0] = 11;
                               return std::string("Wheel 2, slot 2: My Kit/Snap");
                           });
    wxString problem;
    ASSERT_TRUE(session.Save(Path("named.dv"), problem)) << problem;
    Rhythm written;
    // Read without the session, so the names are seen as they stand in the file.
    ASSERT_TRUE(RhythmReader::Read(folder.Path("named.dv"), written));
    EXPECT_EQ(written.m_soundNames, (std::map<int, SoundName>{{6, {"My Kit", "Clap"}}}));

    RhythmSession::OpenReport report;
    ASSERT_TRUE(session.Open(Path("named.dv"), problem, &report)) << problem;
    // One opening, one look-up; the save before it must not have called this function.
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0], written) << "the names reach the look-up";
    EXPECT_EQ(report.m_lostSounds, "Wheel 2, slot 2: My Kit/Snap");
    EXPECT_EQ(session.GetWheel(1).m_samples[0], 11);
    EXPECT_TRUE(session.GetRhythm().m_soundNames.empty()) << "the names are the file's, not the rhythm's";
    // A sample number changed by the look-up belongs to the opening and is no edit, so a just
    // opened file asks for no save.
    EXPECT_FALSE(session.IsModified());
}

TEST_F(SessionFixture, TransportStateIsToldWhenItChanges)
{
    // The steps run in order on one session, each starting from the state the last one left:
    // setting the same value again must return false and tell nothing.
    const struct
    {
        const char* name;
        std::function<bool(RhythmSession&)> act;
        bool changed;
    } steps[] = {
        {"start", [](RhythmSession& s) { return s.SetPlaying(true); }, true},
        {"start again", [](RhythmSession& s) { return s.SetPlaying(true); }, false},
        {"repeat", [](RhythmSession& s) { return s.SetRepeat(true); }, true},
        {"position", [](RhythmSession& s) { return s.SetPosition(48000); }, true},
        {"same position", [](RhythmSession& s) { return s.SetPosition(48000); }, false},
        {"stop", [](RhythmSession& s) { return s.SetPlaying(false); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        recorder.m_told.clear();
        EXPECT_EQ(step.act(session), step.changed);
        EXPECT_EQ(recorder.m_told, step.changed ? Told{"transport"} : Told{});
    }
    // Not playing, repeat on, position 48000: stopping clears neither the repeat nor the position.
    const TransportState expected{false, true, 48000};
    EXPECT_EQ(session.GetTransport(), expected);
    EXPECT_FALSE(session.IsModified()) << "the transport is no edit";
}

// The transport's ticks reach the views through the session: every tick is
// told and kept; the one that ends or stops the run ends playing as well.
TEST_F(SessionFixture, TransportTicksAreToldAndTheLastOneEndsPlaying)
{
    using Moment = TransportTick::Moment;
    // The session must be playing first, or the ending tick would have no playing state to turn
    // off.
    ASSERT_TRUE(session.SetPlaying(true));
    // A repeated tick is told again, unlike a repeated SetPosition. The end is told as moved first
    // and then as transport, because playing turns off. The last row stops a session that is no
    // longer playing, so its transport entry is missing.
    const struct
    {
        const char* name;
        TransportTick tick;
        Told told;
        bool playing;
    } steps[] = {
        {"start", {Moment::kPlaying, 0.0, {0.0, 0.0}, {1, 2}}, {"moved"}, true},
        {"a tick", {Moment::kPlaying, 1.5, {0.375, -1.0}, {1, 2}}, {"moved"}, true},
        {"the same tick", {Moment::kPlaying, 1.5, {0.375, -1.0}, {1, 2}}, {"moved"}, true},
        {"the end", {Moment::kEnded, -1.0, {1.0, 2.0}, {1, 2}}, {"moved", "transport"}, false},
        {"a stop while stopped", {Moment::kStopped, -1.0, {}, {}}, {"moved"}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        recorder.m_told.clear();
        session.Tick(step.tick);
        EXPECT_EQ(recorder.m_told, step.told);
        // The tick is kept whole, including the one that ended the run, so a view can still read
        // where it stopped.
        EXPECT_EQ(session.GetTransport().m_tick, step.tick);
        EXPECT_EQ(session.GetTransport().m_playing, step.playing);
    }
    EXPECT_FALSE(session.IsModified()) << "a tick is no edit";
}

// A view that takes another away while it is told (the window removes the
// panel of a wheel that went): the one taken away is told nothing more.
TEST_F(SessionFixture, AnObserverRemovedWhileOthersAreToldHearsNothingMore)
{
    // Must be told nothing from start to end, though it is on the session's list when the change
    // begins.
    RecordingSessionObserver removed;
    struct Remover : SessionObserver
    {
        RhythmSession* session = nullptr;
        SessionObserver* other = nullptr;
        // Removes the other observer from inside the call, while the session is still going
        // through its observers.
        void WheelCountChanged() override { session->RemoveObserver(*other); }
    } remover;
    remover.session = &session;
    remover.other = &removed;
    // The remover has to be added first: it must hear the wheel count before the other one does,
    // or the removal would come too late to prove anything.
    session.AddObserver(remover);
    session.AddObserver(removed);
    ASSERT_TRUE(session.SetWheelCount(1));
    EXPECT_EQ(removed.m_told, Told{});
    // A second change, after the first round of telling is over, shows that the removal lasts.
    ASSERT_TRUE(session.SetTempo(300));
    EXPECT_EQ(removed.m_told, Told{});
    // The remover is local while the session belongs to the fixture and outlives it, so it must be
    // taken off the list here. The other one already is.
    session.RemoveObserver(remover);
}

} // namespace

// The practice settings are part of the rhythm a file holds: opening it
// brings them back, and saving writes them again.
TEST_F(SessionFixture, OpenAndSaveKeepThePracticeSettings)
{
    // Sets fields from each of the four practice parts, count-in, click, trainer and drill, so
    // losing one of them on the way through the file fails the comparison.
    Rhythm practising = StartRhythm();
    practising.m_practice.m_countInBars = 1;
    practising.m_practice.m_click = ClickLevel::kLow;
    practising.m_practice.m_trainer = true;
    practising.m_practice.m_drill = true;
    practising.m_practice.m_drillWheels = {1};
    ASSERT_TRUE(RhythmWriter::Write(Path("practice.dv").ToStdString(), practising));
    wxString problem;
    ASSERT_TRUE(session.Open(Path("practice.dv"), problem)) << problem;
    EXPECT_EQ(session.GetPractice(), practising.m_practice);
    // An edit on top of the opened settings shows that saving writes the current values and not
    // those that were read.
    EXPECT_TRUE(session.SetClick(ClickLevel::kHigh));
    EXPECT_EQ(session.GetUndoLabel(), "&Undo Click\tCtrl+Z");
    ASSERT_TRUE(session.Save(Path("again.dv"), problem)) << problem;
    Rhythm back;
    ASSERT_TRUE(RhythmReader::Read(folder.Path("again.dv"), back));
    // The click is the sole difference between what was written first and what must come back; the
    // other settings have to survive the edit.
    practising.m_practice.m_click = ClickLevel::kHigh;
    EXPECT_EQ(back.m_practice, practising.m_practice);
}

// Same span: two wheels of 4 slots turning together; a slot-count change
// keeps the changed wheel's turn with the others' when it is on, and lets
// the turn follow the new count when it is off. Either way one edit.
TEST(RhythmSessionSpan, SameSpanKeepsTheTurnWhenASlotCountChanges)
{
    // The field same is the setting, and expectedTurn is the second wheel's turn after it goes
    // from 4 to 5 slots.
    struct Case
    {
        const char* name;
        bool same;
        int expectedTurn;
    };
    for (const Case& c : {Case{"same span", true, 4}, Case{"own span", false, 5}}) {
        SCOPED_TRACE(c.name);
        // A new session for each case, with same span off and no turn length set, so each wheel's
        // turn equals its slot count until the setting steps in.
        RhythmSession session;
        ASSERT_TRUE(session.SetWheelCount(2));
        ASSERT_TRUE(session.SetSlotCount(0, 4));
        ASSERT_TRUE(session.SetSlotCount(1, 4));
        // The call returns whether something changed. Same span starts off, so asking for off
        // returns false, and the result equals the value asked for in both cases.
        EXPECT_EQ(session.SetSameSpan(c.same), c.same);
        EXPECT_EQ(session.IsSameSpan(), c.same);
        // With same span on, 5 slots still turn in 4 beats, like the first wheel; with it off, the
        // turn grows to 5. The first wheel stays at 4 either way.
        ASSERT_TRUE(session.SetSlotCount(1, 5));
        EXPECT_EQ(session.GetSlotCount(1), 5);
        EXPECT_EQ(session.GetTurnBeats(1), c.expectedTurn);
        EXPECT_EQ(session.GetTurnBeats(0), 4);
        // One undo must restore the slot count and the turn together. Were they two edits, one of
        // the checks below would still see the changed value.
        ASSERT_TRUE(session.Undo());
        EXPECT_EQ(session.GetSlotCount(1), 4);
        EXPECT_EQ(session.GetTurnBeats(1), 4);
    }
}

TEST(RhythmSessionSpan, SameSpanIsOneEditToldAsPractice)
{
    RhythmSession session;
    // Counts just the practice calls; the other observer methods keep the behaviour of the base
    // class.
    struct Counter : SessionObserver
    {
        int practice = 0;
        void PracticeChanged() override { ++practice; }
    } counter;
    session.AddObserver(counter);
    ASSERT_TRUE(session.SetSameSpan(true));
    // Setting it again changes nothing, so the counter stays at 1 and no second step enters the
    // history. The single undo below therefore turns it off.
    EXPECT_FALSE(session.SetSameSpan(true));
    EXPECT_EQ(counter.practice, 1);
    EXPECT_EQ(session.GetUndoLabel(), "&Undo Same Span\tCtrl+Z");
    // Unlike mute, same span counts as a change to the rhythm: it marks it modified and can be
    // undone.
    EXPECT_TRUE(session.IsModified());
    ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(session.IsSameSpan());
    // The counter is declared after the session and destroyed before it, so it must leave the list
    // while both still exist.
    session.RemoveObserver(counter);
}
