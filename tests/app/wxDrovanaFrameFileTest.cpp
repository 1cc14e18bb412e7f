// The File menu of the main frame in a real window with the shipped layouts
// and sounds: rhythms saved to and opened from ".dv" files, the file dialogs
// (answered through wxTEST_DIALOG), damaged files, and the Help menu's
// diagnostics report.
#include "wxDrovanaFrame.h"

#include "DrovanaFilesFixture.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "TempFolder.h"
#include "wxDiagnosticDialog.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const kDialogMessage = "Choose a Drovana File";
const char* const kWildcard = "Drovana Files (*.dv)|*.dv|All Files (*.*)|*.*";
const char* const kAllPresent = "All Drovana files seem to be in their proper place.";

// One wheel as the user sees it and as the file holds it.
struct WheelState
{
    wxString loopText;
    std::vector<int> icons;   // wheel order
    std::vector<int> sounds;  // play order
    std::vector<int> volumes; // play order (the track's)
    int panelSlots = 0;
    int displaySlots = 0;
    std::vector<int> displayVolumes; // wheel order
    int trackSlots = 0;

    bool operator==(const WheelState& other) const
    {
        return loopText == other.loopText && icons == other.icons && sounds == other.sounds &&
               volumes == other.volumes && panelSlots == other.panelSlots && displaySlots == other.displaySlots &&
               displayVolumes == other.displayVolumes && trackSlots == other.trackSlots;
    }
};

// Everything a rhythm file can change, plus the current file name.
struct FrameState
{
    int wheelCount = 0;
    int panelCount = 0;
    int tempo = 0;
    int sliderValue = 0;
    int choiceItem = 0;
    wxString fileName;
    std::vector<WheelState> wheels;

    bool operator==(const FrameState& other) const
    {
        return wheelCount == other.wheelCount && panelCount == other.panelCount && tempo == other.tempo &&
               sliderValue == other.sliderValue && choiceItem == other.choiceItem && fileName == other.fileName &&
               wheels == other.wheels;
    }
    bool operator!=(const FrameState& other) const { return !(*this == other); }
};

void PrintList(std::ostream& out, const char* name, const std::vector<int>& list)
{
    out << " " << name << "[";
    for (size_t i = 0; i < list.size(); ++i) {
        out << (i ? "," : "") << list[i];
    }
    out << "]";
}

void PrintTo(const FrameState& state, std::ostream* out)
{
    *out << "wheels " << state.wheelCount << "/" << state.panelCount << ", tempo " << state.tempo << " (slider "
         << state.sliderValue << "), choice " << state.choiceItem << ", file \"" << state.fileName << "\"";
    for (const WheelState& wheel : state.wheels) {
        *out << "\n  loops \"" << wheel.loopText << "\" slots " << wheel.panelSlots << "/" << wheel.displaySlots << "/"
             << wheel.trackSlots;
        PrintList(*out, "icons", wheel.icons);
        PrintList(*out, "sounds", wheel.sounds);
        PrintList(*out, "volumes", wheel.volumes);
        PrintList(*out, "drawn volumes", wheel.displayVolumes);
    }
}

std::vector<int> Vector(const wxArrayInt& list)
{
    return std::vector<int>(list.begin(), list.end());
}

wxChoice* WheelChoice(wxDrovanaFrame* frame)
{
    return wxDynamicCast(frame->FindWindow(XRCID("wheel_num_choice")), wxChoice);
}

wxSlider* TempoSlider(wxDrovanaFrame* frame)
{
    return wxDynamicCast(frame->FindWindow(XRCID("sound_tempo_slider")), wxSlider);
}

wxTextCtrl* LoopText(wxWheelPanel* panel)
{
    return wxDynamicCast(panel->FindWindow(XRCID("edit_loop")), wxTextCtrl);
}

FrameState StateOf(wxDrovanaFrame* frame)
{
    FrameState state;
    state.wheelCount = frame->GetWheelCount();
    state.panelCount = int(frame->m_wheelPanels.size());
    state.tempo = frame->GetTempo();
    state.sliderValue = TempoSlider(frame)->GetValue();
    state.choiceItem = WheelChoice(frame)->GetSelection();
    state.fileName = frame->m_fileName;
    for (size_t m = 0; m < frame->m_wheelPanels.size(); ++m) {
        wxWheelPanel* panel = frame->m_wheelPanels[m];
        WheelState wheel;
        wheel.loopText = LoopText(panel)->GetValue();
        wxArrayInt icons, sounds, volumes, displayVolumes;
        panel->GetSlotIcons(icons);
        panel->GetSlotSounds(sounds);
        panel->GetSlotVolumes(volumes);
        panel->m_display.GetVolumes(displayVolumes);
        wheel.icons = Vector(icons);
        wheel.sounds = Vector(sounds);
        wheel.volumes = Vector(volumes);
        wheel.panelSlots = panel->GetSlotCount();
        wheel.displaySlots = panel->m_display.GetSlotCount();
        wheel.displayVolumes = Vector(displayVolumes);
        wheel.trackSlots = frame->m_tracks.at(m)->GetSlotCount();
        state.wheels.push_back(wheel);
    }
    return state;
}

// The lines of a ".dv" file, each ended by CR LF.
std::string DvLines(std::initializer_list<long long> values)
{
    std::string text;
    for (long long value : values) {
        text += std::to_string(value) + "\r\n";
    }
    return text;
}

struct FileWheel
{
    int loops;
    std::vector<int> icons;
    std::vector<int> sounds;
    std::vector<int> volumes;
};

// The file the program writes for a rhythm: wheel count, tempo, then per
// wheel the slot count, the loop count and one icon, sample, volume triplet
// per slot; "%d" and CR LF on every line.
std::string DvFile(int tempo, const std::vector<FileWheel>& wheels)
{
    std::string text = DvLines({long(wheels.size()), tempo});
    for (const FileWheel& wheel : wheels) {
        text += DvLines({long(wheel.icons.size()), wheel.loops});
        for (size_t j = 0; j < wheel.icons.size(); ++j) {
            text += DvLines({wheel.icons[j], wheel.sounds[j], wheel.volumes[j]});
        }
    }
    return text;
}

wxArrayInt Array(const std::vector<int>& list)
{
    return wxArrayInt(list.begin(), list.end());
}

// Gives a wheel its slots, loop text and volumes the way the user's actions
// leave them.
void Arrange(wxWheelPanel* panel, const FileWheel& wheel)
{
    FillWheel(panel, Array(wheel.icons), Array(wheel.sounds), wxString::Format("%d", wheel.loops));
    ASSERT_TRUE(panel->SetSlotVolumes(Array(wheel.volumes)));
}

// Sends a menu command through the frame's event handler, as choosing the
// menu item does.
void ChooseMenu(wxDrovanaFrame* frame, const char* item)
{
    wxCommandEvent event(wxEVT_MENU, XRCID(item));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

void PressButton(wxDrovanaFrame* frame, const char* name)
{
    wxWindow* button = frame->FindWindow(XRCID(name));
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// What a file dialog was asked to be.
struct SeenFileDialog
{
    bool shown = false;
    wxWindow* parent = nullptr;
    wxString message;
    wxString wildcard;
    wxString directory;
    wxString fileName;
    long style = 0;
};

// Answers a file dialog with a path (wxID_OK) or with Cancel (path ignored),
// after noting how it was built.
class AnswerFileDialog : public wxExpectModalBase<wxFileDialog, AnswerFileDialog>
{
public:
    AnswerFileDialog(SeenFileDialog& seen, const wxString& path, int answer = wxID_OK)
        : m_seen(&seen), m_path(path), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        m_seen->shown = true;
        m_seen->parent = dialog->GetParent();
        m_seen->message = dialog->GetMessage();
        m_seen->wildcard = dialog->GetWildcard();
        m_seen->directory = dialog->GetDirectory();
        m_seen->fileName = dialog->GetFilename();
        m_seen->style = dialog->GetWindowStyle();
        if (m_answer == wxID_OK) {
            // The native chooser takes the path in from its event loop.
            dialog->SetPath(m_path);
            EXPECT_TRUE(WaitFor([dialog, this] { return dialog->GetPath() == m_path; }, 2000)) << m_path;
        }
        return m_answer;
    }

private:
    SeenFileDialog* m_seen;
    wxString m_path;
    int m_answer;
};

const long kDialogKinds = wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST;

void ExpectRhythmDialog(const SeenFileDialog& seen, wxWindow* parent, long kind, const wxString& defaultName)
{
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.parent, parent);
    EXPECT_EQ(seen.message, kDialogMessage);
    EXPECT_EQ(seen.wildcard, kWildcard);
    EXPECT_EQ(seen.style & kDialogKinds, kind);
    // The current file is offered as it is named, folder and all.
    EXPECT_EQ(seen.fileName.ToStdString(), defaultName.ToStdString());
}

wxString Wx(const std::string& path)
{
    return wxString::FromUTF8(path.c_str());
}

class wxDrovanaFrameFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file chooser keeps its settings in memory: no session bus here.
        setenv("GSETTINGS_BACKEND", "memory", 0);
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
        ASSERT_TRUE(m_folder.IsOk());
    }

    void TearDown() override { UseProjectFolders(); }

    // Three wheels of different sizes with sounds, rests, all three volumes
    // and different loop counts, at a tempo that is not the default.
    std::vector<FileWheel> ArrangeThreeWheels(wxDrovanaFrame* frame)
    {
        const int s1 = frame->GetPaletteSampleIndex(1), i1 = frame->GetPaletteIconIndex(1);
        const int s2 = frame->GetPaletteSampleIndex(2), i2 = frame->GetPaletteIconIndex(2);
        const int s3 = frame->GetPaletteSampleIndex(3), i3 = frame->GetPaletteIconIndex(3);
        EXPECT_GE(s3, 0);
        std::vector<FileWheel> wheels = {
            {2, {i1, 0, i2}, {s1, s2, -1}, {255, 65, 130}},
            {4, {i3, i1, 0, 0, i2}, {s3, s2, -1, -1, s1}, {130, 255, 255, 65, 65}},
            {7, {}, {}, {}},
        };
        for (int slot = 0; slot < 16; ++slot) {
            const bool rest = slot % 3 == 2;
            wheels[2].icons.push_back(rest ? 0 : (slot % 2 ? i1 : i3));
            wheels[2].sounds.push_back(rest ? -1 : (slot % 2 ? s2 : s3));
            wheels[2].volumes.push_back(slot % 3 == 0 ? 255 : (slot % 3 == 1 ? 65 : 130));
        }
        EXPECT_TRUE(frame->SetWheelCount(3));
        WheelChoice(frame)->SetSelection(2);
        for (size_t m = 0; m < wheels.size(); ++m) {
            Arrange(frame->m_wheelPanels[m], wheels[m]);
        }
        frame->SetTempo(420);
        return wheels;
    }

    std::string Path(const char* name) const { return m_folder.Path(name); }

    TempFolder m_folder;
};

TEST_F(wxDrovanaFrameFileTest, SaveAndLoadGiveBackEveryWheelExactly)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::vector<FileWheel> wheels = ArrangeThreeWheels(frame);
    const FrameState saved = StateOf(frame);
    ASSERT_EQ(saved.wheels.size(), 3u);
    EXPECT_EQ(saved.wheels[2].panelSlots, 16);
    EXPECT_EQ(saved.wheels[1].displayVolumes, (std::vector<int>{130, 65, 65, 255, 255}));

    const std::string path = Path("three.dv");
    ASSERT_TRUE(frame->SaveRhythm(Wx(path)));
    EXPECT_EQ(ReadBytes(path), DvFile(420, wheels));
    // Saving names no file: only Save As and Open do.
    EXPECT_EQ(frame->m_fileName, "");

    // From a single empty wheel, and from five wheels, the file brings back
    // the three wheels.
    for (int before : {1, 5}) {
        SCOPED_TRACE(before);
        frame->ResetRhythm();
        ASSERT_TRUE(frame->SetWheelCount(before));
        ASSERT_NE(StateOf(frame), saved);
        ASSERT_TRUE(frame->LoadRhythm(Wx(path)));
        EXPECT_EQ(StateOf(frame), saved);
        for (size_t m = 0; m < frame->m_wheelPanels.size(); ++m) {
            EXPECT_EQ(frame->m_wheelPanels[m]->m_track, frame->m_tracks[m].get());
        }
    }
    // Loading names no file either.
    EXPECT_EQ(frame->m_fileName, "");

    // And the loaded rhythm saves to the same bytes.
    ASSERT_TRUE(frame->SaveRhythm(Wx(Path("again.dv"))));
    EXPECT_EQ(ReadBytes(Path("again.dv")), ReadBytes(path));
}

// A file of four or five wheels is shown although the choice offers three:
// the choice then shows no item rather than a wrong one.
TEST_F(wxDrovanaFrameFileTest, MoreWheelsThanTheChoiceOffersSelectNoItem)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxChoice* choice = WheelChoice(frame);
    ASSERT_EQ(choice->GetCount(), 3u);
    for (int count : {4, 5, 2}) {
        SCOPED_TRACE(count);
        std::vector<FileWheel> wheels;
        for (int m = 0; m < count; ++m) {
            wheels.push_back({m + 1, {0, 0}, {-1, -1}, {255, 65}});
        }
        const std::string path = Path("many.dv");
        ASSERT_TRUE(WriteBytes(path, DvFile(300, wheels)));
        ASSERT_TRUE(frame->LoadRhythm(Wx(path)));
        EXPECT_EQ(frame->GetWheelCount(), count);
        EXPECT_EQ(choice->GetSelection(), count <= 3 ? count - 1 : wxNOT_FOUND);
        EXPECT_EQ(LoopText(frame->m_wheelPanels.back())->GetValue(), wxString::Format("%d", count));
        ASSERT_TRUE(frame->SaveRhythm(Wx(Path("many-again.dv"))));
        EXPECT_EQ(ReadBytes(Path("many-again.dv")), ReadBytes(path));
    }
}

// Files that are not rhythms are refused before anything changes, whether
// opened directly or through the Open dialog.
TEST_F(wxDrovanaFrameFileTest, DamagedFilesChangeNothing)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ArrangeThreeWheels(frame);
    frame->m_fileName = Wx(Path("current.dv"));
    const FrameState before = StateOf(frame);

    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        garbage += char((i * 131 + 7) % 256);
    }
    // A good two-wheel file followed by enough extra lines to exceed any
    // rhythm's size.
    std::string huge = DvFile(300, {{1, {0}, {-1}, {255}}, {1, {0}, {-1}, {255}}});
    while (huge.size() <= 2 * 1024 * 1024) {
        huge += "0\r\n";
    }
    ASSERT_EQ(mkdir(Path("folder.dv").c_str(), 0755), 0);

    struct Case
    {
        const char* name;
        std::string text; // written to the file unless path is given
        std::string path = "";
    };
    const Case cases[] = {
        {"empty file", ""},
        {"letters for the wheel count", "two\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n"},
        {"empty tempo line", "1\r\n\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n"},
        {"wheel count 0", DvLines({0, 250, 1, 1, 0, -1, 255})},
        {"wheel count -1", DvLines({-1, 250, 1, 1, 0, -1, 255})},
        {"wheel count 6", DvFile(250, std::vector<FileWheel>(6, FileWheel{1, {0}, {-1}, {255}}))},
        {"slot count 0", DvLines({1, 250, 0, 1})},
        {"slot count -2", DvLines({1, 250, -2, 1, 0, -1, 255})},
        {"slot count 17", DvFile(250, {{1, std::vector<int>(17, 0), std::vector<int>(17, -1), std::vector<int>(17, 255)}})},
        {"file ends inside a triplet", DvLines({1, 250, 3, 1, 0, -1, 255, 0, -1})},
        {"file ends before the second wheel", DvLines({2, 250, 1, 1, 0, -1, 255})},
        {"second wheel ends early", DvLines({2, 250, 1, 1, 0, -1, 255, 2, 1, 0, -1, 255})},
        {"binary garbage", garbage},
        {"file larger than any rhythm", huge},
        {"a folder", "", Path("folder.dv")},
        {"no file there", "", Path("missing.dv")},
        {"a file that cannot be read", "", "/proc/self/mem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path;
        if (path.empty()) {
            path = Path("damaged.dv");
            ASSERT_TRUE(WriteBytes(path, c.text));
        }
        EXPECT_FALSE(frame->LoadRhythm(Wx(path)));
        EXPECT_EQ(StateOf(frame), before);

        // The same file chosen in the Open dialog: no message, and the
        // current file stays the current file. (The dialog cannot choose a
        // file that is not there.)
        if (path == Path("missing.dv")) {
            continue;
        }
        SeenFileDialog seen;
        wxTEST_DIALOG(ChooseMenu(frame, "file_menu_open"), AnswerFileDialog(seen, Wx(path)));
        ExpectRhythmDialog(seen, frame, wxFD_OPEN | wxFD_FILE_MUST_EXIST, frame->m_fileName);
        EXPECT_EQ(StateOf(frame), before);
    }
}

// Sound and picture numbers the loaded sounds do not have, and volumes
// outside the three levels, are kept as the file says: they are drawn as
// empty slots, played as silence at a clamped volume, and saved unchanged.
TEST_F(wxDrovanaFrameFileTest, UnknownSoundsAndVolumesAreKeptAndNeverUsedAsIndices)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int sound = frame->GetPaletteSampleIndex(1);
    const int icon = frame->GetPaletteIconIndex(1);
    const std::vector<FileWheel> wheels = {
        {2, {999999, -5, icon, 0}, {999999, -7, sound, INT_MAX}, {1000, -3, 0, INT_MIN}},
        {1, {INT_MAX, INT_MIN}, {INT_MIN, sound}, {INT_MAX, 256}},
    };
    const std::string path = Path("unknown.dv");
    ASSERT_TRUE(WriteBytes(path, DvFile(60, wheels)));
    ASSERT_TRUE(frame->LoadRhythm(Wx(path)));
    ASSERT_EQ(frame->GetWheelCount(), 2);
    const FrameState loaded = StateOf(frame);
    EXPECT_EQ(loaded.wheels[0].icons, wheels[0].icons);
    EXPECT_EQ(loaded.wheels[0].sounds, wheels[0].sounds);
    EXPECT_EQ(loaded.wheels[1].volumes, wheels[1].volumes);

    // Drawn on the screen and into a bitmap, at several angles.
    for (wxWheelPanel* panel : frame->m_wheelPanels) {
        panel->m_drawWindow->Refresh();
        panel->m_drawWindow->Update();
        wxBitmap bitmap(300, 300);
        wxMemoryDC dc(bitmap);
        for (double angle : {0.0, 45.0, 200.0}) {
            panel->m_display.SetAngle(angle);
            panel->m_display.Draw(dc);
        }
        panel->m_display.SetAngle(0.0);
    }
    Settle(50);

    // Played to the end: every step of both wheels comes round.
    PressButton(frame, "sound_start_button");
    ASSERT_TRUE(frame->m_animationTimer.IsRunning());
    EXPECT_TRUE(WaitFor([frame] { return !frame->m_animationTimer.IsRunning(); }, 5000));
    EXPECT_GE(frame->m_beatClock.GetNextBeat(), 8);

    EXPECT_EQ(StateOf(frame), loaded);
    ASSERT_TRUE(frame->SaveRhythm(Wx(Path("unknown-again.dv"))));
    EXPECT_EQ(ReadBytes(Path("unknown-again.dv")), ReadBytes(path));
}

// A tempo outside the slider's range is kept as the file says, but playback
// beats within that range, so no period is zero, negative or absurd.
TEST_F(wxDrovanaFrameFileTest, TempoOutsideTheSliderPlaysWithinItAndIsSavedUnchanged)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxSlider* slider = TempoSlider(frame);
    const int low = slider->GetMin();
    const int high = slider->GetMax();
    ASSERT_GT(low, 0);

    struct Case
    {
        int tempo;
        int played;
    };
    const Case cases[] = {
        {0, low}, {-250, low}, {INT_MIN, low}, {low - 1, low}, {low, low}, {700, 700}, {high, high},
        {high + 1, high}, {INT_MAX, high},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempo);
        const std::string path = Path("tempo.dv");
        ASSERT_TRUE(WriteBytes(path, DvFile(c.tempo, {{1000, {0, 0}, {-1, -1}, {255, 255}}})));
        ASSERT_TRUE(frame->LoadRhythm(Wx(path)));
        EXPECT_EQ(frame->GetTempo(), c.tempo);

        PressButton(frame, "sound_start_button");
        EXPECT_TRUE(frame->m_beatClock.IsRunning());
        EXPECT_DOUBLE_EQ(frame->m_beatClock.GetPeriod(), c.played * 0.001);
        EXPECT_TRUE(frame->m_beatTimer.IsRunning());
        EXPECT_GT(frame->m_beatTimer.GetInterval(), 0);
        EXPECT_LE(frame->m_beatTimer.GetInterval(), c.played);
        EXPECT_EQ(frame->m_wheelPanels[0]->m_display.GetBeatSeconds(), c.played * 0.001);
        Settle(30);
        PressButton(frame, "sound_stop_button");
        EXPECT_FALSE(frame->m_beatTimer.IsRunning());

        ASSERT_TRUE(frame->SaveRhythm(Wx(Path("tempo-again.dv"))));
        EXPECT_EQ(ReadBytes(Path("tempo-again.dv")), ReadBytes(path));
    }
}

// Save without a file name asks for one; after Save As, Save writes to that
// file without asking.
TEST_F(wxDrovanaFrameFileTest, SaveAsksForANameOnlyUntilOneIsChosen)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::vector<FileWheel> wheels = ArrangeThreeWheels(frame);
    const std::string path = Path("chosen.dv");

    SeenFileDialog seen;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_save"), AnswerFileDialog(seen, Wx(path)));
    ExpectRhythmDialog(seen, frame, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "");
    EXPECT_EQ(frame->m_fileName, Wx(path));
    EXPECT_EQ(ReadBytes(path), DvFile(420, wheels));

    // Changed and saved again: no dialog (an unexpected one fails the test).
    frame->SetTempo(500);
    ASSERT_TRUE(frame->SetWheelCount(1));
    ChooseMenu(frame, "file_menu_save");
    EXPECT_EQ(ReadBytes(path), DvFile(500, {wheels[0]}));
    EXPECT_EQ(frame->m_fileName, Wx(path));

    // Save As offers the current file and moves the name to the new one.
    const std::string other = Path("other.dv");
    SeenFileDialog again;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(again, Wx(other)));
    ExpectRhythmDialog(again, frame, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Wx(path));
    EXPECT_EQ(frame->m_fileName, Wx(other));
    EXPECT_EQ(ReadBytes(other), ReadBytes(path));
}

// Cancelled dialogs and failed writes leave the file name, the files and the
// rhythm alone, and show nothing.
TEST_F(wxDrovanaFrameFileTest, CancelledOrFailedFileCommandsChangeNothing)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ArrangeThreeWheels(frame);
    const std::string existing = Path("existing.dv");
    const std::string old = DvFile(250, {{1, {0}, {-1}, {255}}});
    ASSERT_TRUE(WriteBytes(existing, old));

    for (const wxString& current : {wxString(), Wx(existing)}) {
        SCOPED_TRACE(current.ToStdString());
        frame->m_fileName = current;
        const FrameState before = StateOf(frame);

        for (const char* item : {"file_menu_save", "file_menu_saveas", "file_menu_open"}) {
            if (!current.empty() && std::string(item) == "file_menu_save") {
                continue; // Save with a name asks nothing.
            }
            SCOPED_TRACE(item);
            SeenFileDialog seen;
            wxTEST_DIALOG(ChooseMenu(frame, item), AnswerFileDialog(seen, "", wxID_CANCEL));
            EXPECT_TRUE(seen.shown);
            EXPECT_EQ(StateOf(frame), before);
            EXPECT_EQ(ReadBytes(existing), old);
            EXPECT_EQ(m_folder.Entries(), (std::set<std::string>{"existing.dv"}));
        }

        // Paths that cannot be written: a folder, a device, a folder that
        // takes no new files, and (not choosable in the dialog) a folder that
        // does not exist.
        ASSERT_EQ(mkdir(Path("folder.dv").c_str(), 0755) == 0 || errno == EEXIST, true);
        EXPECT_FALSE(frame->SaveRhythm(Wx(Path("missing/new.dv"))));
        for (const std::string& bad : {Path("folder.dv"), std::string("/dev/null"), std::string("/proc/rhythm.dv")}) {
            SCOPED_TRACE(bad);
            EXPECT_FALSE(frame->SaveRhythm(Wx(bad)));
            SeenFileDialog seen;
            wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(seen, Wx(bad)));
            EXPECT_TRUE(seen.shown);
            EXPECT_EQ(StateOf(frame), before);
            EXPECT_EQ(m_folder.Entries(), (std::set<std::string>{"existing.dv", "folder.dv"}));
        }
        ASSERT_EQ(rmdir(Path("folder.dv").c_str()), 0);
    }

    // Save with a name that can no longer be written says nothing either.
    frame->m_fileName = Wx(Path("gone/rhythm.dv"));
    const FrameState before = StateOf(frame);
    ChooseMenu(frame, "file_menu_save");
    EXPECT_EQ(StateOf(frame), before);
    EXPECT_EQ(m_folder.Entries(), (std::set<std::string>{"existing.dv"}));
}

TEST_F(wxDrovanaFrameFileTest, OpenShowsTheFileAndMakesItCurrent)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::vector<FileWheel> wheels = {
        {3, {0, 0, 0}, {-1, -1, -1}, {65, 130, 255}},
        {5, {0}, {-1}, {130}},
    };
    const std::string path = Path("opened.dv");
    ASSERT_TRUE(WriteBytes(path, DvFile(640, wheels)));

    SeenFileDialog seen;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_open"), AnswerFileDialog(seen, Wx(path)));
    ExpectRhythmDialog(seen, frame, wxFD_OPEN | wxFD_FILE_MUST_EXIST, "");
    EXPECT_EQ(frame->m_fileName, Wx(path));
    const FrameState state = StateOf(frame);
    EXPECT_EQ(state.wheelCount, 2);
    EXPECT_EQ(state.choiceItem, 1);
    EXPECT_EQ(state.tempo, 640);
    EXPECT_EQ(state.sliderValue, 640);
    ASSERT_EQ(state.wheels.size(), 2u);
    EXPECT_EQ(state.wheels[0].loopText, "3");
    EXPECT_EQ(state.wheels[0].volumes, (std::vector<int>{65, 130, 255}));
    EXPECT_EQ(state.wheels[0].displayVolumes, (std::vector<int>{65, 255, 130}));
    EXPECT_EQ(state.wheels[1].loopText, "5");
    EXPECT_EQ(state.wheels[1].trackSlots, 1);

    // Save now writes the opened file back, unchanged.
    ASSERT_TRUE(WriteBytes(path, ""));
    ChooseMenu(frame, "file_menu_save");
    EXPECT_EQ(ReadBytes(path), DvFile(640, wheels));
}

// New: one empty wheel at the default tempo, no file name; a running
// playback goes on with the remaining wheel.
TEST_F(wxDrovanaFrameFileTest, NewResetsTheRhythmAndTheFileNameWithoutStoppingPlayback)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ArrangeThreeWheels(frame);
    for (wxWheelPanel* panel : frame->m_wheelPanels) {
        LoopText(panel)->ChangeValue("100");
    }
    frame->m_fileName = Wx(Path("current.dv"));
    PressButton(frame, "sound_start_button");
    ASSERT_TRUE(frame->m_beatTimer.IsRunning());

    ChooseMenu(frame, "file_menu_new");
    const FrameState state = StateOf(frame);
    EXPECT_EQ(state.fileName, "");
    EXPECT_EQ(state.wheelCount, 1);
    EXPECT_EQ(state.panelCount, 1);
    EXPECT_EQ(state.tempo, 250);
    EXPECT_EQ(state.sliderValue, 250);
    EXPECT_EQ(state.choiceItem, 0);
    EXPECT_EQ(state.wheels[0].loopText, "1");
    EXPECT_EQ(state.wheels[0].icons, std::vector<int>{0});
    EXPECT_EQ(state.wheels[0].sounds, std::vector<int>{-1});
    EXPECT_EQ(state.wheels[0].panelSlots, 1);
    EXPECT_EQ(state.wheels[0].trackSlots, 1);
    EXPECT_TRUE(frame->m_beatTimer.IsRunning());
    EXPECT_TRUE(frame->m_animationTimer.IsRunning());
    const long beats = frame->m_beatClock.GetNextBeat();
    EXPECT_TRUE(WaitFor([frame, beats] { return frame->m_beatClock.GetNextBeat() > beats; }, 2000));
    PressButton(frame, "sound_stop_button");

    // After New, Save asks for a name again.
    SeenFileDialog seen;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_save"), AnswerFileDialog(seen, "", wxID_CANCEL));
    EXPECT_TRUE(seen.shown);
}

// The accelerators of the File menu reach the same commands.
TEST_F(wxDrovanaFrameFileTest, KeyboardShortcutsRunNewAndSave)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::vector<FileWheel> wheels = ArrangeThreeWheels(frame);
    const std::string path = Path("keys.dv");
    frame->m_fileName = Wx(path);
    frame->SetFocus();
    Settle(50);

    wxUIActionSimulator sim;
    sim.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&path] { return !ReadBytes(path).empty(); }, 2000));
    EXPECT_EQ(ReadBytes(path), DvFile(420, wheels));

    sim.Char('n', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([frame] { return frame->GetWheelCount() == 1; }, 2000));
    EXPECT_EQ(frame->m_fileName, "");
    EXPECT_EQ(frame->GetTempo(), 250);
}

// File > Examples lists the shipped examples above Exit; one chosen from the
// keyboard opens like Open and leaves the current file for Save as it was.
TEST_F(wxDrovanaFrameFileTest, AnExampleOpensFromTheMenuWithoutBecomingTheCurrentFile)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxMenu* fileMenu = nullptr;
    ASSERT_NE(frame->GetMenuBar()->FindItem(XRCID("file_menu_exit"), &fileMenu), nullptr);
    const size_t count = fileMenu->GetMenuItemCount();
    ASSERT_GE(count, 3u);
    wxMenuItem* examples = fileMenu->FindItemByPosition(count - 3);
    ASSERT_TRUE(examples->IsSubMenu());
    EXPECT_EQ(examples->GetItemLabelText(), "Examples");
    EXPECT_TRUE(fileMenu->FindItemByPosition(count - 2)->IsSeparator());
    wxMenu* submenu = examples->GetSubMenu();
    ASSERT_EQ(submenu->GetMenuItemCount(), 12u);
    EXPECT_EQ(submenu->FindItemByPosition(0)->GetItemLabelText(), "Bembe 12-8");
    EXPECT_EQ(submenu->FindItemByPosition(11)->GetItemLabelText(), "Tresillo");

    const wxString current = Wx(Path("mine.dv"));
    frame->m_fileName = current;
    frame->Raise();
    frame->SetFocus();
    Settle(100);
    {
        GtestDialogHook noDialogs(__FILE__, __LINE__, "opening an example");
        wxUIActionSimulator sim;
        sim.Char('f', wxMOD_ALT);
        Settle(200);
        sim.Char('e');
        Settle(200);
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(WaitFor([frame] { return frame->GetWheelCount() == 2; }, 3000));
    }
    EXPECT_EQ(frame->GetTempo(), 140);
    EXPECT_EQ(WheelChoice(frame)->GetSelection(), 1);
    wxArrayInt sounds;
    frame->m_wheelPanels.at(0)->GetSlotSounds(sounds);
    EXPECT_EQ(sounds.size(), 12u);
    EXPECT_EQ(frame->m_fileName, current);
}

// Help > Diagnostics reports on the frame's files, with the frame as parent.
TEST_F(wxDrovanaFrameFileTest, DiagnosticsEntryShowsTheReportOverTheFrame)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;

    struct Seen
    {
        bool shown = false;
        wxWindow* parent = nullptr;
        wxString text;
    } seen;
    class ExpectReport : public wxExpectModalBase<wxDiagnosticDialog, ExpectReport>
    {
    public:
        explicit ExpectReport(Seen& seen) : m_seen(&seen) {}

    protected:
        int OnInvoked(wxDiagnosticDialog* dialog) const override
        {
            m_seen->shown = true;
            m_seen->parent = dialog->GetParent();
            m_seen->text = dialog->m_text->GetValue();
            return wxID_OK;
        }

    private:
        Seen* m_seen;
    };

    wxTEST_DIALOG(ChooseMenu(frame, "help_menu_diagnostics"), ExpectReport(seen));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.parent, frame);
    EXPECT_EQ(seen.text, wxString(kAllPresent) + "\n" + DataFolderNote(SourceDir()));
    // The dialog is gone when the command returns.
    for (wxWindow* window : wxTopLevelWindows) {
        EXPECT_EQ(wxDynamicCast(window, wxDiagnosticDialog), nullptr);
    }
}

} // namespace
