// SPDX-License-Identifier: MIT
// The File menu of the main frame in a real window with the shipped layouts
// and sounds: rhythms saved to and opened from ".dv" files, the file dialogs
// (answered through wxTEST_DIALOG), damaged files, and the Help menu's
// diagnostics report.
#include "wxDrovanaFrame.h"

#include "CapturedStderr.h"
#include "DrovanaFilesFixture.h"
#include "ExportCommands.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "TempConfig.h"
#include "TempFolder.h"
#include "wxDiagnosticDialog.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/stdpaths.h>
#include <wx/weakref.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const kOpenTitle = "Choose a Drovana File";
const char* const kSaveTitle = "Save Rhythm As";
// What Save As offers while the rhythm has no file.
const char* const kUntitled = "Untitled.dv";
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
    state.wheelCount = frame->GetSession().GetWheelCount();
    state.panelCount = int(frame->GetWheelPanels().size());
    state.tempo = frame->GetPlayback().GetPlaybackTempo();
    state.sliderValue = TempoSlider(frame)->GetValue();
    state.choiceItem = WheelChoice(frame)->GetSelection();
    state.fileName = frame->GetFiles().GetFileName();
    for (size_t m = 0; m < frame->GetWheelPanels().size(); ++m) {
        wxWheelPanel* panel = frame->GetWheelPanels()[m];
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
        wheel.trackSlots = frame->GetSession().GetSlotCount(int(m));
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
    PutVolumes(panel, Array(wheel.volumes));
}

// Sends a menu command through the frame's event handler, as choosing the
// menu item does.
void ChooseMenu(wxDrovanaFrame* frame, const char* item)
{
    wxCommandEvent event(wxEVT_MENU, XRCID(item));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// From the keyboard: Alt+F, the submenu's mnemonic, Return on its first item.
void ChooseFirstInFileSubmenu(wxDrovanaFrame* frame, char mnemonic)
{
    frame->Raise();
    frame->SetFocus();
    Settle(100);
    wxUIActionSimulator sim;
    sim.Char('f', wxMOD_ALT);
    Settle(200);
    sim.Char(mnemonic);
    Settle(200);
    sim.Char(WXK_RETURN);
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
    // The name in the save chooser's own name field, as the user sees it.
    wxString typedName;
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
        if (dialog->HasFlag(wxFD_SAVE)) {
            if (gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog->GetHandle()))) {
                m_seen->typedName = wxString::FromUTF8(name);
                g_free(name);
            }
        }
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

// The dialog starts in `folder` and offers the current file's name; without
// one, Open offers none and Save As "Untitled.dv", in its name field too.
void ExpectRhythmDialog(const SeenFileDialog& seen, wxWindow* parent, long kind, const wxString& current,
                        const wxString& folder)
{
    const bool saving = (kind & wxFD_SAVE) != 0;
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.parent, parent);
    EXPECT_EQ(seen.message, saving ? kSaveTitle : kOpenTitle);
    EXPECT_EQ(seen.wildcard, kWildcard);
    EXPECT_EQ(seen.style & kDialogKinds, kind);
    const std::string offered =
        !current.empty() ? wxFileName(current).GetFullName().ToStdString() : (saving ? kUntitled : "");
    EXPECT_EQ(seen.fileName.ToStdString(), offered);
    if (saving) {
        EXPECT_EQ(seen.typedName.ToStdString(), offered);
    }
    EXPECT_EQ(seen.directory.ToStdString(), folder.ToStdString());
}

wxString Documents()
{
    return wxStandardPaths::Get().GetDocumentsDir();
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
        // Every test starts with nothing remembered.
        m_config = std::make_unique<TempConfig>();
        ASSERT_TRUE(m_config->IsOk());
    }

    void TearDown() override
    {
        UseProjectFolders();
        m_config.reset();
    }

    // Three wheels of different sizes with sounds, rests, all three volumes
    // and different loop counts, at a tempo that is not the default.
    std::vector<FileWheel> ArrangeThreeWheels(wxDrovanaFrame* frame)
    {
        const int s1 = frame->GetPalette()->GetSampleIndex(1), i1 = frame->GetPalette()->GetIconIndex(1);
        const int s2 = frame->GetPalette()->GetSampleIndex(2), i2 = frame->GetPalette()->GetIconIndex(2);
        const int s3 = frame->GetPalette()->GetSampleIndex(3), i3 = frame->GetPalette()->GetIconIndex(3);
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
        frame->GetSession().SetWheelCount(3);
        EXPECT_EQ(frame->GetSession().GetWheelCount(), 3);
        WheelChoice(frame)->SetSelection(2);
        for (size_t m = 0; m < wheels.size(); ++m) {
            Arrange(frame->GetWheelPanels()[m], wheels[m]);
        }
        frame->GetSession().SetTempo(420);
        return wheels;
    }

    std::string Path(const char* name) const { return m_folder.Path(name); }
    wxString Root() const { return Wx(m_folder.Root()); }

    // Makes path the current file by saving the rhythm there.
    static void SaveAsCurrent(wxDrovanaFrame* frame, const std::string& path)
    {
        ASSERT_TRUE(frame->GetFiles().SaveFile(Wx(path)));
        ASSERT_EQ(frame->GetFiles().GetFileName(), Wx(path));
        ASSERT_FALSE(frame->GetFiles().IsModified());
    }

    TempFolder m_folder;
    std::unique_ptr<TempConfig> m_config;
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
    ASSERT_TRUE(SaveCopy(frame, Wx(path)));
    EXPECT_EQ(ReadBytes(path), DvFile(420, wheels));
    // Saving names no file: only Save As and Open do.
    EXPECT_EQ(frame->GetFiles().GetFileName(), "");

    // From a single empty wheel, from two, and from a file of five wheels
    // (two of them kept unshown), the file brings back the three wheels and
    // nothing else.
    std::vector<FileWheel> five(5, FileWheel{1, {0}, {-1}, {255}});
    ASSERT_TRUE(WriteBytes(Path("five.dv"), DvFile(300, five)));
    for (int before : {1, 2, 5}) {
        SCOPED_TRACE(before);
        frame->GetSession().New();
        if (before == 5) {
            SeenMessage seen;
            wxTEST_DIALOG(ASSERT_TRUE(OpenCopyQuietly(frame, Wx(Path("five.dv")))), AnswerMessage(seen, wxID_OK));
        } else {
            frame->GetSession().SetWheelCount(before);
            ASSERT_EQ(frame->GetSession().GetWheelCount(), before);
        }
        ASSERT_NE(StateOf(frame), saved);
        ASSERT_TRUE(OpenCopyQuietly(frame, Wx(path)));
        EXPECT_EQ(StateOf(frame), saved);
    }
    // Loading names no file either.
    EXPECT_EQ(frame->GetFiles().GetFileName(), "");

    // And the loaded rhythm saves to the same bytes.
    ASSERT_TRUE(SaveCopy(frame, Wx(Path("again.dv"))));
    EXPECT_EQ(ReadBytes(Path("again.dv")), ReadBytes(path));
}

// Turn lengths other than the slot count go into the block after the last
// wheel and come back; a damaged block opens the wheels without it and says
// so, naming the file.
TEST_F(wxDrovanaFrameFileTest, TurnLengthsTravelInTheExtrasBlock)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::vector<FileWheel> wheels = ArrangeThreeWheels(frame);
    ASSERT_TRUE(frame->GetWheelPanels()[0]->SetTurnBeats(4));
    ASSERT_TRUE(frame->GetWheelPanels()[1]->SetTurnBeats(3));
    // The same as the slot count: plays as the default does, nothing written.
    ASSERT_TRUE(frame->GetWheelPanels()[2]->SetTurnBeats(16));
    const std::string path = Path("turns.dv");
    ASSERT_TRUE(SaveCopy(frame, Wx(path)));
    const std::string block = "[extras]\r\nversion=1\r\n[wheel 1]\r\nturn=4\r\n[wheel 2]\r\nturn=3\r\n";
    EXPECT_EQ(ReadBytes(path), DvFile(420, wheels) + block);

    frame->GetSession().New();
    ASSERT_TRUE(OpenCopyQuietly(frame, Wx(path)));
    std::vector<int> turns;
    for (wxWheelPanel* panel : frame->GetWheelPanels()) {
        turns.push_back(panel->GetTurnBeats());
    }
    EXPECT_EQ(turns, (std::vector<int>{4, 3, 16}));
    EXPECT_TRUE(frame->GetWheelPanels()[0]->IsTurnBeatsSet());
    ASSERT_TRUE(SaveCopy(frame, Wx(Path("turns-again.dv"))));
    EXPECT_EQ(ReadBytes(Path("turns-again.dv")), ReadBytes(path));

    // Damaged: the wheels open, every turn follows its slot count, and a box
    // names the file and the line.
    const std::string damaged = Path("damaged-turns.dv");
    ASSERT_TRUE(WriteBytes(damaged, DvFile(420, wheels) + "[extras]\r\nversion=1\r\n[wheel 1]\r\nturn=40\r\n"));
    SeenMessage seen;
    bool loaded = false;
    // Opened as File > Open does it.
    wxTEST_DIALOG(loaded = frame->GetFiles().OpenFile(Wx(damaged)), AnswerMessage(seen, wxID_OK));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "Rhythm Opened Without Its Extra Settings");
    EXPECT_EQ(seen.parent, frame);
    EXPECT_NE(seen.message.Find(Wx(damaged)), wxNOT_FOUND) << seen.message;
    EXPECT_NE(seen.message.Find("line 84"), wxNOT_FOUND) << seen.message;
    EXPECT_EQ(StateOf(frame).wheels.size(), 3u);
    for (wxWheelPanel* panel : frame->GetWheelPanels()) {
        EXPECT_FALSE(panel->IsTurnBeatsSet());
        EXPECT_EQ(panel->GetTurnBeats(), panel->GetSlotCount());
    }
    // Saved again, the file is the plain rhythm.
    ASSERT_TRUE(SaveCopy(frame, Wx(Path("plain.dv"))));
    EXPECT_EQ(ReadBytes(Path("plain.dv")), DvFile(420, wheels));
}

// A sound name in a file that is not UTF-8 text names no sound: its slot is
// a rest, and the box lists it with the bad bytes written out, saying so.
TEST_F(wxDrovanaFrameFileTest, ASoundNameThatIsNotTextIsListedAsSuch)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::string path = Path("bytes.dv");
    ASSERT_TRUE(WriteBytes(path, "1\r\n250\r\n2\r\n1\r\n1\r\n0\r\n255\r\n1\r\n7\r\n255\r\n"
                                 "[extras]\r\nversion=1\r\n[sounds]\r\n7=Mine/T\xFFick\r\n"));
    SeenMessage seen;
    bool loaded = false;
    wxTEST_DIALOG(loaded = frame->GetFiles().OpenFile(Wx(path)), AnswerMessage(seen, wxID_OK));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(seen.caption, "Sounds Not Found");
    EXPECT_NE(seen.message.Find(Wx(path)), wxNOT_FOUND) << seen.message;
    EXPECT_NE(seen.message.Find("Wheel 1, slot 2: Mine/T\\xFFick (not valid UTF-8 text)"), wxNOT_FOUND)
        << seen.message;
}

// A file of four or five wheels (the format allows five; the window shows
// three): the first three are shown, play and export, a message says the
// others are kept, and saving writes the file back byte for byte, the extra
// settings of the wheels not shown with it. The window keeps its layout and
// GTK logs no critical (five wheels side by side squeezed their spin
// controls below any size, and GTK said so).
TEST_F(wxDrovanaFrameFileTest, WheelsAfterTheThirdAreKeptButNotShown)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxChoice* choice = WheelChoice(frame);
    ASSERT_EQ(choice->GetCount(), 3u);
    const wxSize frameSize = frame->GetSize();
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    const int icon = frame->GetPalette()->GetIconIndex(1);
    ASSERT_GE(sample, 0);
    const struct
    {
        int count;
        const char* block;
        const char* kept; // in the message; nullptr: none
    } cases[] = {
        {5, "[extras]\r\nversion=1\r\n[wheel 4]\r\nturn=3\r\n[wheel 5]\r\nswing=50\r\n",
         "Wheels 4 and 5 are kept as they are"},
        {4, "", "Wheel 4 is kept as it is"},
        {3, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<FileWheel> wheels;
        for (int m = 0; m < c.count; ++m) {
            wheels.push_back({m + 1, {icon, 0, icon}, {sample, -1, sample}, {255, 65, 130}});
        }
        const std::string path = Path(("wheels" + std::to_string(c.count) + ".dv").c_str());
        ASSERT_TRUE(WriteBytes(path, DvFile(300, wheels) + c.block));

        CapturedStderr captured(Path("stderr.txt"));
        SeenMessage seen;
        bool opened = false;
        if (c.kept != nullptr) {
            wxTEST_DIALOG(opened = frame->GetFiles().OpenFile(Wx(path)), AnswerMessage(seen, wxID_OK));
        } else {
            GtestDialogHook noDialogs(__FILE__, __LINE__, "a file of three wheels");
            opened = frame->GetFiles().OpenFile(Wx(path));
        }
        ASSERT_TRUE(opened);
        // Laid out and painted.
        frame->Refresh();
        Settle(300);
        const std::string logged = captured.Release();
        EXPECT_EQ(logged.find("CRITICAL"), std::string::npos) << logged;

        const int shownWheels = std::min(c.count, 3);
        EXPECT_EQ(frame->GetSession().GetWheelCount(), shownWheels);
        ASSERT_EQ(frame->GetWheelPanels().size(), size_t(shownWheels));
        EXPECT_EQ(choice->GetSelection(), shownWheels - 1);
        EXPECT_EQ(LoopText(frame->GetWheelPanels().back())->GetValue(), wxString::Format("%d", shownWheels));
        EXPECT_EQ(frame->GetSize(), frameSize) << "the window kept its size";
        if (c.kept != nullptr) {
            EXPECT_EQ(seen.caption, "More Wheels Than Shown");
            EXPECT_EQ(seen.parent, frame);
            EXPECT_TRUE(seen.message.StartsWith("\"" + Wx(path) + "\" has " + wxString::Format("%d", c.count) +
                                                " wheels; Drovana shows and plays the first 3.\n\n"))
                << seen.message;
            EXPECT_TRUE(seen.message.Contains(c.kept)) << seen.message;
        }
        EXPECT_EQ(frame->GetTitle(), wxFileName(Wx(path)).GetFullName() + wxString::FromUTF8(" \xE2\x80\x94 Drovana"))
            << "opened, not modified";

        // Saved: every wheel, the unshown ones byte for byte.
        ASSERT_TRUE(SaveCopy(frame, Wx(Path("again.dv"))));
        EXPECT_EQ(ReadBytes(Path("again.dv")), ReadBytes(path));

        // Exported: the wheels that play, a track each after the tempo's.
        const std::string midi = Path("wheels.mid");
        SeenFileDialog asked;
        wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_export_midi")), AnswerFileDialog(asked, Wx(midi)));
        ASSERT_TRUE(wxFileExists(Wx(midi)));
        const std::string bytes = ReadBytes(midi);
        ASSERT_GE(bytes.size(), 14u);
        EXPECT_EQ((static_cast<unsigned char>(bytes[10]) << 8) | static_cast<unsigned char>(bytes[11]),
                  1 + shownWheels);
    }

    // Choosing a number of wheels leaves the unshown ones out; undo brings
    // them back with the rest.
    SeenMessage seen;
    bool loaded = false;
    wxTEST_DIALOG(loaded = OpenCopyQuietly(frame, Wx(Path("wheels5.dv"))), AnswerMessage(seen, wxID_OK));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(seen.caption, "More Wheels Than Shown");
    ASSERT_TRUE(SelectItem(choice, "2 Wheels"));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetSession().GetWheelCount() == 2; }));
    ASSERT_TRUE(SaveCopy(frame, Wx(Path("two.dv"))));
    EXPECT_EQ(ReadBytes(Path("two.dv")).substr(0, 3), "2\r\n");
    // The choice passed "1 Wheel" on its way: undo both.
    while (frame->GetSession().CanUndo()) {
        frame->GetSession().Undo();
    }
    EXPECT_EQ(frame->GetSession().GetWheelCount(), 3);
    ASSERT_TRUE(SaveCopy(frame, Wx(Path("five-again.dv"))));
    EXPECT_EQ(ReadBytes(Path("five-again.dv")), ReadBytes(Path("wheels5.dv")));

    // A wheel not shown whose counts are not numbers is kept as a new wheel
    // starts, one rest, so the rhythm still saves.
    const std::vector<FileWheel> four(4, FileWheel{2, {icon}, {sample}, {130}});
    ASSERT_TRUE(WriteBytes(Path("damaged5.dv"), DvFile(300, four).replace(0, 1, "5") + "x\r\n1\r\n"));
    wxTEST_DIALOG(loaded = OpenCopyQuietly(frame, Wx(Path("damaged5.dv"))), AnswerMessage(seen, wxID_OK));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(SaveCopy(frame, Wx(Path("damaged5-saved.dv"))));
    std::string expected = DvFile(300, four).replace(0, 1, "5");
    expected += DvLines({1, 1, frame->GetSetChooser().GetRestIcon(), -1, 255});
    EXPECT_EQ(ReadBytes(Path("damaged5-saved.dv")), expected);
}

// Files that are not rhythms are refused before anything changes, whether
// opened directly or through the Open dialog, which then says which file
// could not be opened and why.
TEST_F(wxDrovanaFrameFileTest, DamagedFilesChangeNothingAndOpenSaysWhy)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ArrangeThreeWheels(frame);
    SaveAsCurrent(frame, Path("current.dv"));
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
        const char* reason; // the end of the message
        std::string path = "";
    };
    const Case cases[] = {
        {"empty file", "", "The file is empty."},
        {"letters for the wheel count", "two\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n",
         "Line 1: \"two\" is not a whole number (the wheel count)."},
        {"empty tempo line", "1\r\n\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n",
         "Line 2: an empty line is not a whole number (the tempo)."},
        {"wheel count 0", DvLines({0, 250, 1, 1, 0, -1, 255}), "Line 1: the wheel count 0 is not from 1 to 5."},
        {"wheel count -1", DvLines({-1, 250, 1, 1, 0, -1, 255}), "Line 1: the wheel count -1 is not from 1 to 5."},
        {"wheel count 6", DvFile(250, std::vector<FileWheel>(6, FileWheel{1, {0}, {-1}, {255}})),
         "Line 1: the wheel count 6 is not from 1 to 5."},
        {"slot count 0", DvLines({1, 250, 0, 1}), "Line 3: wheel 1 has 0 slots; a wheel has 1 to 16."},
        {"slot count -2", DvLines({1, 250, -2, 1, 0, -1, 255}), "Line 3: wheel 1 has -2 slots; a wheel has 1 to 16."},
        {"slot count 17",
         DvFile(250, {{1, std::vector<int>(17, 0), std::vector<int>(17, -1), std::vector<int>(17, 255)}}),
         "Line 3: wheel 1 has 17 slots; a wheel has 1 to 16."},
        {"file ends inside a triplet", DvLines({1, 250, 3, 1, 0, -1, 255, 0, -1}),
         "Line 10: the file ends before slot 2 of wheel 1 is complete."},
        {"file ends before the second wheel", DvLines({2, 250, 1, 1, 0, -1, 255}),
         "Line 8: the file ends before wheel 2's slot count."},
        {"second wheel ends early", DvLines({2, 250, 1, 1, 0, -1, 255, 2, 1, 0, -1, 255}),
         "Line 13: the file ends before slot 2 of wheel 2 is complete."},
        {"binary garbage", garbage, "Line 1: the line is not a whole number (the wheel count)."},
        {"file larger than any rhythm", huge, "The file is larger than any rhythm (over 1 MiB)."},
        {"a folder", "", "It is a folder.", Path("folder.dv")},
        {"no file there", "", "No such file or directory.", Path("missing.dv")},
        {"a file that cannot be read", "", "Cannot read the file: Input/output error.", "/proc/self/mem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path;
        if (path.empty()) {
            path = Path("damaged.dv");
            ASSERT_TRUE(WriteBytes(path, c.text));
        }
        EXPECT_FALSE(OpenCopyQuietly(frame, Wx(path)));
        EXPECT_EQ(StateOf(frame), before);

        // The same file chosen in the Open dialog: one message naming the
        // file and the reason, and the current file stays the current file.
        // (The dialog cannot choose a file that is not there.)
        if (path == Path("missing.dv")) {
            SeenMessage message;
            wxTEST_DIALOG(frame->GetFiles().OpenFile(Wx(path)), AnswerMessage(message, wxID_OK));
            EXPECT_TRUE(message.message.EndsWith(c.reason)) << message.message;
            continue;
        }
        SeenFileDialog seen;
        SeenMessage message;
        wxTEST_DIALOG(ChooseMenu(frame, "file_menu_open"), AnswerFileDialog(seen, Wx(path)),
                      AnswerMessage(message, wxID_OK));
        ExpectRhythmDialog(seen, frame, wxFD_OPEN | wxFD_FILE_MUST_EXIST, Wx(Path("current.dv")), Root());
        EXPECT_EQ(message.parent, frame);
        EXPECT_EQ(message.caption, "Open Failed");
        EXPECT_TRUE(message.style & wxICON_ERROR);
        EXPECT_EQ(message.message, "Could not open \"" + Wx(path) + "\".\n\n" + c.reason);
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
    const int sound = frame->GetPalette()->GetSampleIndex(1);
    const int icon = frame->GetPalette()->GetIconIndex(1);
    const std::vector<FileWheel> wheels = {
        {2, {999999, -5, icon, 0}, {999999, -7, sound, INT_MAX}, {1000, -3, 0, INT_MIN}},
        {1, {INT_MAX, INT_MIN}, {INT_MIN, sound}, {INT_MAX, 256}},
    };
    const std::string path = Path("unknown.dv");
    ASSERT_TRUE(WriteBytes(path, DvFile(60, wheels)));
    ASSERT_TRUE(OpenCopyQuietly(frame, Wx(path)));
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    const FrameState loaded = StateOf(frame);
    EXPECT_EQ(loaded.wheels[0].icons, wheels[0].icons);
    EXPECT_EQ(loaded.wheels[0].sounds, wheels[0].sounds);
    EXPECT_EQ(loaded.wheels[1].volumes, wheels[1].volumes);

    // Drawn on the screen and into a bitmap, at several angles.
    for (wxWheelPanel* panel : frame->GetWheelPanels()) {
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
    ASSERT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
    EXPECT_GE(frame->GetTransport().GetClock().GetNextOnset(), 8);

    EXPECT_EQ(StateOf(frame), loaded);
    ASSERT_TRUE(SaveCopy(frame, Wx(Path("unknown-again.dv"))));
    EXPECT_EQ(ReadBytes(Path("unknown-again.dv")), ReadBytes(path));
}

// Files like the format's own example (one wheel of four slots, loops 2,
// tempo 250) with the counts a hand or an older writer may have left: a loop
// count below 0 (written for an empty loop box) plays as a silent wheel, as 0
// does, shown as it is and never marked; any tempo from 1 ms up plays as the
// file says, the slider standing at its nearest end; a tempo of 0 or below
// is refused when Start is pressed, by a message naming the file. Every file
// is saved back byte for byte.
TEST_F(wxDrovanaFrameFileTest, FileLoopCountsBelowZeroAndTempiOutsideTheSliderPlayAsTheFileSays)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxSlider* slider = TempoSlider(frame);
    const int low = slider->GetMin();
    const int high = slider->GetMax();
    ASSERT_GT(low, 1);
    ASSERT_LT(high, 2000);
    auto* bpm = wxDynamicCast(frame->FindWindow(XRCID("sound_bpm_text")), wxTextCtrl);
    ASSERT_NE(bpm, nullptr);

    const std::vector<std::string> example = {"4", "3", "2", "255", "5", "-1", "255", "0", "-1", "255", "0", "4", "65"};
    auto file = [&example](const std::string& tempo, const std::vector<std::string>& loops) {
        std::string text = "1\r\n";
        if (loops.size() > 1) {
            text = std::to_string(loops.size()) + "\r\n";
        }
        text += tempo + "\r\n";
        for (const std::string& count : loops) {
            text += example[0] + "\r\n" + count + "\r\n";
            for (size_t line = 1; line < example.size(); ++line) {
                text += example[line] + "\r\n";
            }
        }
        return text;
    };
    struct Case
    {
        const char* name;
        std::string tempo;
        std::vector<std::string> loops;
        bool plays;            // Start plays; else it is refused
        std::vector<bool> sounding; // per wheel: its track plays
    };
    const Case cases[] = {
        {"loops -1", "250", {"-1"}, true, {false}},
        {"loops of the smallest int", "250", {"-2147483648"}, true, {false}},
        {"loops -1 beside a wheel that plays", "250", {"-1", "2"}, true, {false, true}},
        {"tempo 2000", "2000", {"2"}, true, {true}},
        {"tempo 2000 with loops -1", "2000", {"-1", "2"}, true, {false, true}},
        {"tempo 1", "1", {"2"}, true, {true}},
        {"tempo just below the slider", std::to_string(low - 1), {"2"}, true, {true}},
        {"tempo just above the slider", std::to_string(high + 1), {"2"}, true, {true}},
        {"tempo of the largest int", "2147483647", {"2"}, true, {true}},
        {"tempo 0", "0", {"2"}, false, {false}},
        {"tempo -250", "-250", {"2"}, false, {false}},
        {"tempo of the smallest int", "-2147483648", {"2"}, false, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("hand-made.dv");
        const std::string text = file(c.tempo, c.loops);
        ASSERT_TRUE(WriteBytes(path, text));
        {
            GtestDialogHook noDialogs(__FILE__, __LINE__, "opening the file");
            ASSERT_TRUE(frame->GetFiles().OpenFile(Wx(path)));
        }
        const int tempo = std::stoi(c.tempo);
        EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), tempo);
        EXPECT_EQ(slider->GetValue(), std::clamp(tempo, low, high)) << "the slider stands at its nearest end";
        EXPECT_EQ(bpm->GetValue().ToStdString(), tempo > 0 ? Tempo::FromMilliseconds(tempo).FormatBpm() : "");
        for (size_t m = 0; m < c.loops.size(); ++m) {
            wxWheelPanel* panel = frame->GetWheelPanels()[m];
            EXPECT_EQ(LoopText(panel)->GetValue(), c.loops[m]);
            EXPECT_EQ(panel->GetLoopCountProblem().ToStdString(), "") << "wheel " << m + 1;
            EXPECT_NE(LoopText(panel)->GetBackgroundColour(), wxWheelPanel::kRefusedLoopColour);
        }

        SeenMessage refusal;
        if (c.plays) {
            GtestDialogHook noDialogs(__FILE__, __LINE__, "Start");
            PressButton(frame, "sound_start_button");
        } else {
            wxTEST_DIALOG(PressButton(frame, "sound_start_button"), AnswerMessage(refusal, wxID_OK));
        }
        EXPECT_EQ(frame->GetTransport().IsPlaying(), c.plays);
        if (c.plays) {
            EXPECT_EQ(frame->GetTransport().GetClock().GetPeriodMs(), tempo);
            for (size_t m = 0; m < c.sounding.size(); ++m) {
                EXPECT_EQ(frame->GetTransport().IsWheelSounding(m), c.sounding[m]) << "wheel " << m + 1;
                // Shown from the start where the transport has it: a wheel
                // that sounds turns, a silent one rests.
                EXPECT_EQ(frame->GetWheelPanels()[m]->IsFinished(), !c.sounding[m]) << "wheel " << m + 1;
            }
        } else {
            EXPECT_EQ(refusal.caption, "Start");
            EXPECT_NE(refusal.message.Find(Wx(path)), wxNOT_FOUND) << refusal.message;
            EXPECT_NE(refusal.message.Find(wxString::FromUTF8(c.tempo + " ms")), wxNOT_FOUND) << refusal.message;
        }
        PressButton(frame, "sound_stop_button");
        EXPECT_FALSE(frame->GetTransport().IsPlaying());

        ASSERT_TRUE(SaveCopy(frame, Wx(Path("saved-again.dv"))));
        EXPECT_EQ(ReadBytes(Path("saved-again.dv")), text);
    }

    // What the user types is held to a count from 0 up: the file's "-1"
    // typed again is marked and refused.
    ASSERT_TRUE(WriteBytes(Path("silent.dv"), file("250", {"-1"})));
    ASSERT_TRUE(frame->GetFiles().OpenFile(Wx(Path("silent.dv"))));
    wxTextCtrl* box = LoopText(frame->GetWheelPanels()[0]);
    EXPECT_TRUE(frame->GetWheelPanels()[0]->GetLoopCountProblem().empty());
    Click(box);
    wxUIActionSimulator sim;
    sim.Char(WXK_END);
    sim.Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([box] { return box->GetValue() == "-"; }, 2000)) << box->GetValue();
    sim.Char('1');
    ASSERT_TRUE(WaitFor([box] { return box->GetValue() == "-1"; }, 2000)) << box->GetValue();
    EXPECT_TRUE(WaitFor([frame] { return !frame->GetWheelPanels()[0]->GetLoopCountProblem().empty(); }, 2000));
    EXPECT_EQ(box->GetBackgroundColour(), wxWheelPanel::kRefusedLoopColour);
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
    ExpectRhythmDialog(seen, frame, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "", Documents());
    EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(path));
    EXPECT_EQ(ReadBytes(path), DvFile(420, wheels));

    // Changed and saved again: no dialog (an unexpected one fails the test).
    frame->GetSession().SetTempo(500);
    frame->GetSession().SetWheelCount(1);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 1);
    ChooseMenu(frame, "file_menu_save");
    EXPECT_EQ(ReadBytes(path), DvFile(500, {wheels[0]}));
    EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(path));

    // Save As offers the current file and moves the name to the new one.
    const std::string other = Path("other.dv");
    SeenFileDialog again;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(again, Wx(other)));
    ExpectRhythmDialog(again, frame, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Wx(path), Root());
    EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(other));
    EXPECT_EQ(ReadBytes(other), ReadBytes(path));
}

// The save chooser the user really sees (not answered by the test's hook):
// its title and the name in its name field, read while it is on the screen,
// then Escape closes it.
struct ShownChooser
{
    wxString title;
    wxString name;
};

ShownChooser ShowSaveChooser(wxDrovanaFrame* frame, const char* item)
{
    ShownChooser seen;
    bool closed = false;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* window = windows; window != nullptr; window = window->next) {
            if (GTK_IS_FILE_CHOOSER_DIALOG(window->data) && gtk_widget_get_mapped(GTK_WIDGET(window->data)) &&
                seen.title.empty()) {
                seen.title = wxString::FromUTF8(gtk_window_get_title(GTK_WINDOW(window->data)));
                gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(window->data));
                seen.name = wxString::FromUTF8(name ? name : "");
                g_free(name);
            }
        }
        g_list_free(windows);
        if (!seen.title.empty() && !closed) {
            closed = true;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        }
    });
    look.Start(300);
    ChooseMenu(frame, item);
    look.Stop();
    return seen;
}

TEST_F(wxDrovanaFrameFileTest, SaveAsOnTheScreenIsTitledForSavingAndOffersAName)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ShownChooser untitled = ShowSaveChooser(frame, "file_menu_saveas");
    EXPECT_EQ(untitled.title, kSaveTitle);
    EXPECT_EQ(untitled.name, kUntitled);
    EXPECT_EQ(frame->GetFiles().GetFileName(), "");

    SaveAsCurrent(frame, Path("groove.dv"));
    ShownChooser named = ShowSaveChooser(frame, "file_menu_saveas");
    EXPECT_EQ(named.title, kSaveTitle);
    EXPECT_EQ(named.name, "groove.dv");
}

// Cancelled dialogs change nothing and show nothing; writes that fail leave
// the file name, the files and the rhythm alone and say why, naming the file.
TEST_F(wxDrovanaFrameFileTest, CancelledFileCommandsChangeNothingAndFailedSavesSayWhy)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ArrangeThreeWheels(frame);
    const std::string existing = Path("existing.dv");
    std::string old = DvFile(250, {{1, {0}, {-1}, {255}}});
    ASSERT_TRUE(WriteBytes(existing, old));
    ASSERT_EQ(mkfifo(Path("pipe.dv").c_str(), 0600), 0);
    const std::set<std::string> entries = {"existing.dv", "pipe.dv"};

    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "with a current file" : "without a file");
        if (named) {
            SaveAsCurrent(frame, existing);
            old = ReadBytes(existing);
            frame->GetSession().SetTempo(300); // modified, so the Open question comes first
        }
        const FrameState before = StateOf(frame);

        for (const char* item : {"file_menu_save", "file_menu_saveas", "file_menu_open"}) {
            if (named && std::string(item) == "file_menu_save") {
                continue; // Save with a name asks nothing.
            }
            SCOPED_TRACE(item);
            SeenFileDialog seen;
            if (std::string(item) == "file_menu_open") {
                SeenMessage question;
                wxTEST_DIALOG(ChooseMenu(frame, item), AnswerMessage(question, wxID_NO),
                              AnswerFileDialog(seen, "", wxID_CANCEL));
            } else {
                wxTEST_DIALOG(ChooseMenu(frame, item), AnswerFileDialog(seen, "", wxID_CANCEL));
            }
            EXPECT_TRUE(seen.shown);
            EXPECT_EQ(StateOf(frame), before);
            EXPECT_EQ(ReadBytes(existing), old);
            EXPECT_EQ(m_folder.Entries(), entries);
        }

        // Paths that cannot be written, chosen in Save As.
        ASSERT_EQ(mkdir(Path("folder.dv").c_str(), 0755) == 0 || errno == EEXIST, true);
        const struct
        {
            std::string path;
            std::string reason;
        } bad[] = {
            {Path("folder.dv"), "It is a folder."},
            {Path("pipe.dv"), "It is not a regular file."},
            {"/proc/rhythm.dv", "Cannot create a file in /proc: No such file or directory."},
        };
        for (const auto& c : bad) {
            SCOPED_TRACE(c.path);
            SeenFileDialog seen;
            SeenMessage message;
            wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(seen, Wx(c.path)),
                          AnswerMessage(message, wxID_OK));
            EXPECT_TRUE(seen.shown);
            EXPECT_EQ(message.caption, "Save Failed");
            EXPECT_EQ(message.parent, frame);
            const wxString still = named ? "The rhythm has not been saved; its file is still \"" + Wx(existing) + "\"."
                                         : wxString("The rhythm has not been saved.");
            EXPECT_EQ(message.message,
                      "Could not save the rhythm to \"" + Wx(c.path) + "\".\n\n" + Wx(c.reason) + "\n\n" + still);
            EXPECT_EQ(StateOf(frame), before);
            EXPECT_EQ(ReadBytes(existing), old);
        }
        ASSERT_EQ(rmdir(Path("folder.dv").c_str()), 0);
        EXPECT_EQ(m_folder.Entries(), entries);
    }

    // Save to a current file that can no longer be written says so too.
    ASSERT_EQ(mkdir(Path("gone").c_str(), 0755), 0);
    SaveAsCurrent(frame, Path("gone/rhythm.dv"));
    ASSERT_EQ(unlink(Path("gone/rhythm.dv").c_str()), 0);
    ASSERT_EQ(rmdir(Path("gone").c_str()), 0);
    const FrameState before = StateOf(frame);
    SeenMessage message;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_save"), AnswerMessage(message, wxID_OK));
    EXPECT_TRUE(message.message.StartsWith("Could not save the rhythm to \"" + Wx(Path("gone/rhythm.dv")) + "\"."))
        << message.message;
    EXPECT_TRUE(message.message.Contains("No such file or directory")) << message.message;
    EXPECT_EQ(StateOf(frame), before);
    EXPECT_EQ(m_folder.Entries(), entries);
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
    ExpectRhythmDialog(seen, frame, wxFD_OPEN | wxFD_FILE_MUST_EXIST, "", Documents());
    EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(path));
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
    EXPECT_FALSE(frame->GetFiles().IsModified());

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
    SaveAsCurrent(frame, Path("current.dv"));
    for (wxWheelPanel* panel : frame->GetWheelPanels()) {
        // As typing does: the box tells its text.
        LoopText(panel)->SetValue("100");
    }
    PressButton(frame, "sound_start_button");
    ASSERT_TRUE(frame->GetTransport().IsBeatTimerRunning());

    SeenMessage question;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_new"), AnswerMessage(question, wxID_NO));
    EXPECT_EQ(question.message, "Save changes to current.dv?");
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
    EXPECT_TRUE(frame->GetTransport().IsBeatTimerRunning());
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    const long beats = frame->GetTransport().GetClock().GetNextOnset();
    EXPECT_TRUE(WaitFor([frame, beats] { return frame->GetTransport().GetClock().GetNextOnset() > beats; }, 2000));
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
    SaveAsCurrent(frame, path);
    ASSERT_TRUE(WriteBytes(path, ""));
    frame->SetFocus();
    Settle(50);

    wxUIActionSimulator sim;
    sim.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&path] { return !ReadBytes(path).empty(); }, 2000));
    EXPECT_EQ(ReadBytes(path), DvFile(420, wheels));

    // Saved, so New asks nothing.
    sim.Char('n', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([frame] { return frame->GetSession().GetWheelCount() == 1; }, 2000));
    EXPECT_EQ(frame->GetFiles().GetFileName(), "");
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 250);
}

// The title names the file and marks a rhythm that differs from the one
// last opened or saved; changing it back clears the mark.
TEST_F(wxDrovanaFrameFileTest, TitleNamesTheFileAndMarksAModifiedRhythm)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const wxString dash = wxString::FromUTF8("\u2014");
    EXPECT_EQ(frame->GetTitle(), "Untitled " + dash + " Drovana");
    frame->GetSession().SetTempo(333);
    frame->GetFiles().UpdateTitle();
    EXPECT_EQ(frame->GetTitle(), "*Untitled " + dash + " Drovana");

    SaveAsCurrent(frame, Path("groove.dv"));
    EXPECT_EQ(frame->GetTitle(), "groove.dv " + dash + " Drovana");
    // As typing does: the box tells its text.
    LoopText(frame->GetWheelPanels()[0])->SetValue("9");
    frame->GetFiles().UpdateTitle();
    EXPECT_EQ(frame->GetTitle(), "*groove.dv " + dash + " Drovana");
    LoopText(frame->GetWheelPanels()[0])->SetValue("1");
    frame->GetFiles().UpdateTitle();
    EXPECT_EQ(frame->GetTitle(), "groove.dv " + dash + " Drovana");
}

// Open a.dv, change it, Save As somewhere that cannot be written: the user is
// told, a.dv is untouched and stays the file the title names; Ctrl+S then
// saves to a.dv, as the title says.
TEST_F(wxDrovanaFrameFileTest, AFailedSaveAsIsReportedAndCtrlSSavesToTheFileTheTitleNames)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::string a = Path("a.dv");
    const std::string original = DvFile(300, {{2, {0, 0}, {-1, -1}, {255, 65}}});
    ASSERT_TRUE(WriteBytes(a, original));
    SeenFileDialog opened;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_open"), AnswerFileDialog(opened, Wx(a)));
    ASSERT_EQ(frame->GetFiles().GetFileName(), Wx(a));
    frame->GetSession().SetTempo(480);
    frame->GetFiles().UpdateTitle();
    const wxString title = frame->GetTitle();
    EXPECT_TRUE(title.StartsWith("*a.dv ")) << title;

    ASSERT_EQ(mkdir(Path("folder.dv").c_str(), 0755), 0);
    SeenFileDialog seen;
    SeenMessage message;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(seen, Wx(Path("folder.dv"))),
                  AnswerMessage(message, wxID_OK));
    EXPECT_TRUE(message.shown);
    EXPECT_TRUE(message.message.Contains("its file is still \"" + Wx(a) + "\"")) << message.message;
    EXPECT_EQ(ReadBytes(a), original) << "a.dv byte for byte as it was";
    EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(a));
    EXPECT_EQ(frame->GetTitle(), title);

    frame->Raise();
    frame->SetFocus();
    Settle(50);
    wxUIActionSimulator sim;
    sim.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(a) != original; }, 2000));
    EXPECT_EQ(ReadBytes(a), DvFile(480, {{2, {0, 0}, {-1, -1}, {255, 65}}}));
    EXPECT_TRUE(frame->GetTitle().StartsWith("a.dv ")) << frame->GetTitle();
    EXPECT_EQ(m_folder.Entries(), (std::set<std::string>{"a.dv", "folder.dv"}));
}

// "Save changes to a.dv?" before New, Open, Exit and the close box, answered
// Save, Don't Save or Cancel.
TEST_F(wxDrovanaFrameFileTest, ModifiedRhythmAsksBeforeItIsDropped)
{
    const std::string a = Path("a.dv");
    const std::string b = Path("b.dv");
    ASSERT_TRUE(WriteBytes(b, DvFile(600, {{3, {0}, {-1}, {130}}})));
    enum Action { kNew, kOpen, kExit, kCloseBox, kCtrlQ };
    const struct
    {
        const char* name;
        Action action;
        int answer;
    } cases[] = {
        {"New, Save", kNew, wxID_YES},         {"New, Don't Save", kNew, wxID_NO},
        {"New, Cancel", kNew, wxID_CANCEL},    {"Open, Save", kOpen, wxID_YES},
        {"Open, Don't Save", kOpen, wxID_NO},  {"Open, Cancel", kOpen, wxID_CANCEL},
        {"Exit, Save", kExit, wxID_YES},       {"Exit, Don't Save", kExit, wxID_NO},
        {"Exit, Cancel", kExit, wxID_CANCEL},  {"close box, Save", kCloseBox, wxID_YES},
        {"close box, Don't Save", kCloseBox, wxID_NO}, {"close box, Cancel", kCloseBox, wxID_CANCEL},
        {"Ctrl+Q, Cancel", kCtrlQ, wxID_CANCEL}, {"Ctrl+Q, Don't Save", kCtrlQ, wxID_NO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new wxDrovanaFrame(nullptr);
        frame->Show();
        ASSERT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
        Settle(100);
        wxWeakRef<wxDrovanaFrame> alive(frame);
        SaveAsCurrent(frame, a);
        const std::string saved = ReadBytes(a);
        frame->GetSession().SetTempo(480);
        const FrameState edited = StateOf(frame);

        SeenMessage question;
        SeenFileDialog chooser;
        wxUIActionSimulator sim;
        auto pressCtrlQ = [&] {
            frame->Raise();
            frame->SetFocus();
            Settle(50);
            sim.Char('q', wxMOD_CONTROL);
            WaitFor([&] { return question.shown; }, 2000);
        };
        switch (c.action) {
        case kNew:
            wxTEST_DIALOG(ChooseMenu(frame, "file_menu_new"), AnswerMessage(question, c.answer));
            break;
        case kOpen:
            if (c.answer == wxID_CANCEL) {
                wxTEST_DIALOG(ChooseMenu(frame, "file_menu_open"), AnswerMessage(question, c.answer));
            } else {
                wxTEST_DIALOG(ChooseMenu(frame, "file_menu_open"), AnswerMessage(question, c.answer),
                              AnswerFileDialog(chooser, Wx(b)));
            }
            break;
        case kExit:
            wxTEST_DIALOG(ChooseMenu(frame, "file_menu_exit"), AnswerMessage(question, c.answer));
            break;
        case kCloseBox:
            // What the window manager's close box sends: a close that may be
            // refused.
            wxTEST_DIALOG(frame->Close(), AnswerMessage(question, c.answer));
            break;
        case kCtrlQ:
            wxTEST_DIALOG(pressCtrlQ(), AnswerMessage(question, c.answer));
            break;
        }
        EXPECT_EQ(question.parent, frame);
        EXPECT_EQ(question.message, "Save changes to a.dv?");
        EXPECT_EQ(question.style & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
        // (GTK spells the mnemonic with "_".)
        EXPECT_EQ(question.yesLabel, "_Save");
        EXPECT_EQ(question.noLabel, "Do_n't Save");

        // A closed window may be gone already (Ctrl+Q lets the event loop
        // run) or be waiting to be deleted.
        const bool closed = !alive || wxPendingDelete.Member(frame);
        const bool closing = c.action == kExit || c.action == kCloseBox || c.action == kCtrlQ;
        const std::string tempo480 = DvLines({1, 480});
        EXPECT_EQ(ReadBytes(a).rfind(tempo480, 0) == 0, c.answer == wxID_YES) << "a.dv saved only on Save";
        if (c.answer != wxID_YES) {
            EXPECT_EQ(ReadBytes(a), saved);
        }
        EXPECT_EQ(closed, closing && c.answer != wxID_CANCEL);
        if (closed) {
            Settle(50);
            continue;
        }
        if (c.answer == wxID_CANCEL) {
            EXPECT_EQ(StateOf(frame), edited) << "nothing happened";
            EXPECT_FALSE(chooser.shown);
        } else if (c.action == kNew) {
            EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 250);
            EXPECT_EQ(frame->GetFiles().GetFileName(), "");
        } else if (c.action == kOpen) {
            EXPECT_TRUE(chooser.shown);
            EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 600);
            EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(b));
        }
        frame->Destroy();
        Settle(50);
    }
}

// Choosing Save in the question, and the save then failing or being
// cancelled, keeps the window and the rhythm.
TEST_F(wxDrovanaFrameFileTest, ASaveThatFailsOrIsCancelledInTheQuestionStopsTheClose)
{
    auto* frame = new wxDrovanaFrame(nullptr);
    frame->Show();
    ASSERT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
    frame->GetSession().SetTempo(480);

    // No file yet: Save asks for a name, and the user cancels.
    SeenMessage question;
    SeenFileDialog chooser;
    wxTEST_DIALOG(frame->Close(), AnswerMessage(question, wxID_YES), AnswerFileDialog(chooser, "", wxID_CANCEL));
    EXPECT_EQ(question.message, "Save changes to Untitled?");
    EXPECT_TRUE(chooser.shown);
    EXPECT_FALSE(wxPendingDelete.Member(frame));

    // The current file has become a folder: the save fails and says so.
    SaveAsCurrent(frame, Path("a.dv"));
    frame->GetSession().SetTempo(500);
    ASSERT_EQ(unlink(Path("a.dv").c_str()), 0);
    ASSERT_EQ(mkdir(Path("a.dv").c_str(), 0755), 0);
    SeenMessage again;
    SeenMessage failure;
    wxTEST_DIALOG(frame->Close(), AnswerMessage(again, wxID_YES), AnswerMessage(failure, wxID_OK));
    EXPECT_EQ(failure.caption, "Save Failed");
    EXPECT_FALSE(wxPendingDelete.Member(frame));
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 500);
    frame->Destroy();
    Settle(50);
}

// A name typed without an extension is saved with ".dv"; a "name.dv" that is
// there already is replaced only when the user agrees.
TEST_F(wxDrovanaFrameFileTest, SaveAsAppendsDvAndAsksBeforeReplacingThatFile)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const std::vector<FileWheel> wheels = ArrangeThreeWheels(frame);
    SeenFileDialog seen;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(seen, Wx(Path("groove"))));
    EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(Path("groove.dv")));
    EXPECT_EQ(m_folder.Entries(), (std::set<std::string>{"groove.dv"}));
    EXPECT_EQ(ReadBytes(Path("groove.dv")), DvFile(420, wheels));

    const std::string earlier = DvFile(250, {{1, {0}, {-1}, {255}}});
    for (const int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer == wxID_YES ? "Replace" : "Cancel");
        ASSERT_TRUE(WriteBytes(Path("groove.dv"), earlier));
        frame->GetSession().SetTempo(answer == wxID_YES ? 700 : 650);
        SeenFileDialog again;
        SeenMessage question;
        wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(again, Wx(Path("groove"))),
                      AnswerMessage(question, answer));
        EXPECT_EQ(question.message,
                  "A file named \"groove.dv\" already exists in \"" + Root() + "\".\n\nReplace it?");
        EXPECT_EQ(question.yesLabel, "_Replace");
        if (answer == wxID_YES) {
            EXPECT_EQ(ReadBytes(Path("groove.dv")).rfind(DvLines({3, 700}), 0), 0u);
        } else {
            EXPECT_EQ(ReadBytes(Path("groove.dv")), earlier);
        }
        EXPECT_EQ(frame->GetFiles().IsModified(), answer != wxID_YES);
        EXPECT_EQ(m_folder.Entries(), (std::set<std::string>{"groove.dv"}));
    }
}

// The dialogs start in the current file's folder, else the folder used last
// (remembered in the settings, also by the next window), else Documents.
TEST_F(wxDrovanaFrameFileTest, DialogsStartInTheFileFolderThenTheLastFolderThenDocuments)
{
    const std::string used = Path("used");
    const std::string other = Path("other");
    ASSERT_EQ(mkdir(used.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
    {
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        SeenFileDialog first;
        wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(first, Wx(used + "/one.dv")));
        ExpectRhythmDialog(first, frame, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "", Documents());
        EXPECT_EQ(wxConfigBase::Get()->Read(RhythmFiles::kLastFolderKey, ""), Wx(used));
    }
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    SeenFileDialog open;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_open"), AnswerFileDialog(open, "", wxID_CANCEL));
    ExpectRhythmDialog(open, frame, wxFD_OPEN | wxFD_FILE_MUST_EXIST, "", Wx(used));

    SaveAsCurrent(frame, other + "/two.dv");
    SeenFileDialog saveAs;
    wxTEST_DIALOG(ChooseMenu(frame, "file_menu_saveas"), AnswerFileDialog(saveAs, "", wxID_CANCEL));
    ExpectRhythmDialog(saveAs, frame, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Wx(other + "/two.dv"), Wx(other));
}

// A loop box that holds no count is saved with the count it held last.
TEST_F(wxDrovanaFrameFileTest, ALoopBoxWithoutACountIsSavedWithItsLastCount)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->GetSession().SetLoops(0, 7));
    for (const char* text : {"abc", "2.5", "3x", "-1", ""}) {
        SCOPED_TRACE(text);
        LoopText(frame->GetWheelPanels()[0])->ChangeValue(text);
        ASSERT_TRUE(SaveCopy(frame, Wx(Path("loops.dv"))));
        EXPECT_EQ(ReadBytes(Path("loops.dv")), DvFile(250, {{7, {0}, {-1}, {255}}}));
    }
}

// File > Examples lists the shipped examples above Exit; one chosen from the
// keyboard opens like Open, as a new untitled rhythm, so Save never writes
// over the example or over the file shown before.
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
    ASSERT_EQ(submenu->GetMenuItemCount(), 16u);
    EXPECT_EQ(submenu->FindItemByPosition(0)->GetItemLabelText(), "Bembe 12-8");
    EXPECT_EQ(submenu->FindItemByPosition(15)->GetItemLabelText(), "Tresillo");

    const wxString current = Wx(Path("mine.dv"));
    SaveAsCurrent(frame, current.ToStdString());
    {
        GtestDialogHook noDialogs(__FILE__, __LINE__, "opening an example");
        ChooseFirstInFileSubmenu(frame, 'e');
        EXPECT_TRUE(WaitFor([frame] { return frame->GetSession().GetWheelCount() == 2; }, 3000));
    }
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 140);
    EXPECT_EQ(WheelChoice(frame)->GetSelection(), 1);
    wxArrayInt sounds;
    frame->GetWheelPanels().at(0)->GetSlotSounds(sounds);
    EXPECT_EQ(sounds.size(), 12u);
    EXPECT_EQ(frame->GetFiles().GetFileName(), "");
    EXPECT_FALSE(frame->GetFiles().IsModified());
    EXPECT_EQ(ReadBytes(Path("mine.dv")), DvFile(250, {{1, {0}, {-1}, {255}}}));
}

// The paths File > Recent lists, newest first.
std::vector<wxString> RecentFiles(wxDrovanaFrame* frame)
{
    std::vector<wxString> files;
    for (size_t index = 0; index < frame->GetFiles().GetRecent().GetCount(); ++index) {
        files.push_back(frame->GetFiles().GetRecent().GetHistoryFile(index));
    }
    return files;
}

// File > Recent, right under Open.
wxMenu* RecentMenu(wxDrovanaFrame* frame)
{
    wxMenu* fileMenu = nullptr;
    frame->GetMenuBar()->FindItem(XRCID("file_menu_open"), &fileMenu);
    size_t open = 0;
    if (fileMenu == nullptr || fileMenu->FindChildItem(XRCID("file_menu_open"), &open) == nullptr) {
        return nullptr;
    }
    wxMenuItem* recent = fileMenu->FindItemByPosition(open + 1);
    return recent->GetItemLabelText() == "Recent" ? recent->GetSubMenu() : nullptr;
}

void ChooseRecent(wxDrovanaFrame* frame, int index)
{
    wxCommandEvent event(wxEVT_MENU, wxID_FILE1 + index);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// Files opened or saved go to the top of File > Recent, which keeps eight
// and is there again after a restart; the first entry opens from the
// keyboard.
TEST_F(wxDrovanaFrameFileTest, RecentListsTheLastEightFilesNewestFirstAcrossARestart)
{
    std::vector<wxString> expected;
    {
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        ASSERT_NE(RecentMenu(frame), nullptr);
        EXPECT_EQ(RecentMenu(frame)->GetMenuItemCount(), 0u);
        for (int i = 0; i < 10; ++i) {
            frame->GetSession().SetTempo(300 + i);
            SaveAsCurrent(frame, Path(("r" + std::to_string(i) + ".dv").c_str()));
        }
        // Opening a listed file moves it to the top.
        ASSERT_TRUE(frame->GetFiles().OpenFile(Wx(Path("r3.dv"))));
        expected = {Wx(Path("r3.dv")), Wx(Path("r9.dv")), Wx(Path("r8.dv")), Wx(Path("r7.dv")),
                    Wx(Path("r6.dv")), Wx(Path("r5.dv")), Wx(Path("r4.dv")), Wx(Path("r2.dv"))};
        EXPECT_EQ(RecentFiles(frame), expected);
        EXPECT_EQ(RecentMenu(frame)->GetMenuItemCount(), 8u);
    }
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    EXPECT_EQ(RecentFiles(frame), expected);
    wxMenu* recent = RecentMenu(frame);
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->GetMenuItemCount(), 8u);
    EXPECT_TRUE(recent->FindItemByPosition(1)->GetItemLabelText().Contains("r9.dv"));

    // Alt+F, R, Return: the newest entry opens and becomes the current file.
    {
        GtestDialogHook noDialogs(__FILE__, __LINE__, "opening a recent file");
        ChooseFirstInFileSubmenu(frame, 'r');
        EXPECT_TRUE(WaitFor([frame] { return frame->GetPlayback().GetPlaybackTempo() == 303; }, 3000));
    }
    EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(Path("r3.dv")));
}

// A Recent entry asks to save a modified rhythm like Open does; one whose file
// has gone is taken off the list (also for the next start) with a note that
// names it, and the rhythm shown stays.
TEST_F(wxDrovanaFrameFileTest, RecentAsksBeforeDroppingARhythmAndDropsAMissingFile)
{
    {
        ShownFrame shown;
        wxDrovanaFrame* frame = shown.frame;
        for (const char* name : {"a.dv", "b.dv", "c.dv"}) {
            frame->GetSession().SetTempo(frame->GetPlayback().GetPlaybackTempo() + 100);
            SaveAsCurrent(frame, Path(name));
        }
        // c.dv (tempo 550) is shown and changed; entry 2 is a.dv (350).
        frame->GetSession().SetTempo(700);
        SeenMessage cancelled;
        wxTEST_DIALOG(ChooseRecent(frame, 2), AnswerMessage(cancelled, wxID_CANCEL));
        EXPECT_EQ(cancelled.message, "Save changes to c.dv?");
        EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 700);
        SeenMessage dropped;
        wxTEST_DIALOG(ChooseRecent(frame, 2), AnswerMessage(dropped, wxID_NO));
        EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 350);
        EXPECT_EQ(frame->GetFiles().GetFileName(), Wx(Path("a.dv")));

        // a.dv is newest now; b.dv goes away behind the program's back.
        ASSERT_EQ(RecentFiles(frame), (std::vector<wxString>{Wx(Path("a.dv")), Wx(Path("c.dv")), Wx(Path("b.dv"))}));
        ASSERT_EQ(unlink(Path("b.dv").c_str()), 0);
        frame->GetSession().SetTempo(800);
        SeenMessage note;
        wxTEST_DIALOG(ChooseRecent(frame, 2), AnswerMessage(note, wxID_OK));
        EXPECT_EQ(note.parent, frame);
        EXPECT_TRUE(note.message.Contains("\"" + Wx(Path("b.dv")) + "\"")) << note.message;
        EXPECT_TRUE(note.message.Contains("Recent")) << note.message;
        EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 800) << "the rhythm shown stays";
        EXPECT_EQ(RecentFiles(frame), (std::vector<wxString>{Wx(Path("a.dv")), Wx(Path("c.dv"))}));
        EXPECT_EQ(RecentMenu(frame)->GetMenuItemCount(), 2u);
        frame->GetSession().SetTempo(350);
    }
    ShownFrame shown;
    EXPECT_EQ(RecentFiles(shown.frame), (std::vector<wxString>{Wx(Path("a.dv")), Wx(Path("c.dv"))}));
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
