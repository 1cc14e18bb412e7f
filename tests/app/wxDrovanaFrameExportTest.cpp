// SPDX-License-Identifier: MIT
// File > Export Audio in the main frame: the file written is, sample for
// sample, what the device plays when the same rhythm is started, as SDL's
// disk driver captures it.
#include "wxDrovanaFrame.h"

#include "AudioEngine.h"
#include "AudioExportCommand.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "Mixer.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "WheelSchedule.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <wx/filedlg.h>
#include <wx/progdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/testing.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::string CapturePath()
{
    static const std::string path = "/tmp/drovana-export-test-" + std::to_string(::getpid()) + ".raw";
    return path;
}

std::vector<int16_t> ReadCapture()
{
    std::ifstream in(CapturePath(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(int16_t)),
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::vector<int16_t> ReadSound(const std::string& path, SF_INFO& info)
{
    info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return {};
    }
    std::vector<int16_t> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

// First frame from `from` on whose left or right sample is not silent; -1.
long FirstSound(const std::vector<int16_t>& stereo, size_t from = 0)
{
    for (size_t f = from; 2 * f + 1 < stereo.size(); ++f) {
        if (stereo[2 * f] != 0 || stereo[2 * f + 1] != 0) {
            return static_cast<long>(f);
        }
    }
    return -1;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The beat a MIDI file's tempo event gives, in microseconds; -1 for none.
long MidiTempo(const std::string& bytes)
{
    const std::string event("\xFF\x51\x03", 3);
    const size_t at = bytes.find(event);
    if (at == std::string::npos || at + 6 > bytes.size()) {
        return -1;
    }
    long microseconds = 0;
    for (size_t i = at + 3; i < at + 6; ++i) {
        microseconds = microseconds * 256 + static_cast<unsigned char>(bytes[i]);
    }
    return microseconds;
}

// Opens the output again as it is, so that SDL's disk driver reads its
// delay afresh; the capture file starts again.
void ReopenOutput()
{
    AudioEngine& engine = AudioEngine::Default();
    ASSERT_TRUE(engine.Reopen(engine.GetOutputSettings())) << engine.GetOpenErrorText();
}

// While it lives, SDL's disk driver waits `milliseconds` for each buffer
// (SDL_DISKAUDIODELAY), so the output clock runs at another pace than the
// wall clock.
class DiskDelay
{
public:
    explicit DiskDelay(const char* milliseconds)
    {
        setenv("SDL_DISKAUDIODELAY", milliseconds, 1);
        ReopenOutput();
    }
    ~DiskDelay()
    {
        unsetenv("SDL_DISKAUDIODELAY");
        ReopenOutput();
    }
    DiskDelay(const DiskDelay&) = delete;
    DiskDelay& operator=(const DiskDelay&) = delete;
};

// Output seconds per wall second, over half a second.
double OutputPace()
{
    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    const auto wallStart = std::chrono::steady_clock::now();
    const double outputStart = sounds->GetOutputTime();
    Settle(500);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return (sounds->GetOutputTime() - outputStart) / wall;
}

// Starts the rhythm on the screen and compares what the device is sent with
// the exported samples (whose first sound lies `lead` frames in): from the
// first sound on, the same samples, and silence after them.
//
// Live playback places a command on its frame only when the program issues
// it in time (100 ms ahead); on a machine too busy to wake the program that
// soon, a run may miss a frame, so a late run is played again, up to three
// runs in all. The render itself never varies.
void ExpectPlaybackAsExported(wxDrovanaFrame* frame, const std::vector<int16_t>& exported, long lead)
{
    const size_t length = exported.size() / 2;
    std::string misses;
    bool identical = false;
    for (int run = 0; run < 3 && !identical; ++run) {
        Settle(300);
        const size_t before = ReadCapture().size() / 2;
        Click(frame->FindWindow(XRCID("sound_start_button")));
        ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetClock().GetNextOnset() > 0; }, 3000));
        ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 15000));
        // The device goes on writing silence; let it pass the end of the sound.
        ASSERT_TRUE(WaitFor([&] { return ReadCapture().size() / 2 > before + 44100 + length; }, 10000));

        const std::vector<int16_t> captured = ReadCapture();
        const long heard = FirstSound(captured, before);
        ASSERT_GE(heard, lead);
        const size_t start = static_cast<size_t>(heard - lead);
        const std::vector<int16_t> played(captured.begin() + long(2 * start),
                                          captured.begin() + long(2 * (start + length)));
        size_t same = 0;
        while (same < played.size() && played[same] == exported[same]) {
            ++same;
        }
        // After the export's end the device plays nothing more.
        const long after = FirstSound(captured, start + length);
        identical = same == played.size() && after == -1;
        if (!identical) {
            misses += " run " + std::to_string(run + 1) + ": first differing frame " + std::to_string(same / 2) +
                      " of " + std::to_string(length) +
                      (after == -1 ? std::string() : ", sound " + std::to_string(after - long(start + length)) +
                                                         " frames after the end") +
                      ";";
        }
    }
    EXPECT_TRUE(identical) << misses;
    if (identical && !misses.empty()) {
        std::printf("live playback missed its frames before:%s\n", misses.c_str());
    }
}

// Answers the export's file dialog with a path and a filter (a format and
// a rate), noting what it offered.
class AnswerExportDialog : public wxExpectModalBase<wxFileDialog, AnswerExportDialog>
{
public:
    AnswerExportDialog(const wxString& path, int filter, wxString& wildcard)
        : m_path(path), m_filter(filter), m_wildcard(&wildcard)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_wildcard = dialog->GetWildcard();
        dialog->SetFilterIndex(m_filter);
        dialog->SetPath(m_path);
        EXPECT_TRUE(WaitFor([dialog, this] { return dialog->GetPath() == m_path; }, 2000)) << m_path;
        return wxID_OK;
    }

private:
    wxString m_path;
    int m_filter;
    wxString* m_wildcard;
};

class wxDrovanaFrameExportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Before the sound system opens its device, in this process only.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", CapturePath().c_str(), 1);
        // Live playback must issue each onset 100 ms ahead of its frame; on a
        // build machine shared by many compilers the test runs ahead of them
        // when it may (as root), as a player's desktop would run it.
        setpriority(PRIO_PROCESS, 0, -10);
    }

    static void TearDownTestSuite() { std::remove(CapturePath().c_str()); }

    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        // The capture is one stream from the start: the disk driver starts
        // its file afresh whenever the device opens again, so the output
        // does not close when idle here unless a test says so.
        AudioEngine::Default().SetIdleSeconds(0);
        UseProjectFolders();
        ASSERT_TRUE(folder.IsOk());
    }

    // Three wheels of 3, 4 and 5 slots in turns of 4, 4 and 3 beats, with
    // rests, all three volumes and shared beats, at 130 ms; they end after 8,
    // 8 and 9 beats.
    static void BuildThreeWheels(wxDrovanaFrame* frame)
    {
        frame->GetSession().SetWheelCount(3);
        ASSERT_EQ(frame->GetSession().GetWheelCount(), 3);
        const int a = frame->GetPalette()->GetSampleIndex(1);
        const int b = frame->GetPalette()->GetSampleIndex(2);
        const int c = frame->GetPalette()->GetSampleIndex(3);
        FillWheel(frame->GetWheelPanels()[0], Ints({1, 2, 0}), Ints({a, b, -1}), "2");
        FillWheel(frame->GetWheelPanels()[1], Ints({3, 0, 3, 1}), Ints({c, -1, c, a}), "2");
        FillWheel(frame->GetWheelPanels()[2], Ints({2, 2, 1, 0, 3}), Ints({b, b, a, -1, c}), "3");
        ASSERT_TRUE(frame->GetWheelPanels()[0]->SetTurnBeats(4));
        ASSERT_TRUE(frame->GetWheelPanels()[2]->SetTurnBeats(3));
        PutVolumes(frame->GetWheelPanels()[0], Ints({255, 130, 255}));
        PutVolumes(frame->GetWheelPanels()[1], Ints({65, 255, 130, 255}));
        PutVolumes(frame->GetWheelPanels()[2], Ints({255, 65, 130, 255, 255}));
        frame->GetSession().SetTempo(130);
        ASSERT_EQ(frame->GetSession().GetTempo(), 130);
    }

    // File > Export Audio, WAV 16-bit at 44.1 kHz, answered through the
    // dialog: its samples, and where its first sound lies.
    void ExportWav(wxDrovanaFrame* frame, std::vector<int16_t>& exported, long& lead)
    {
        const std::string path = folder.Path("three wheels.wav");
        wxString wildcard;
        wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_export_audio")),
                      AnswerExportDialog(wxString::FromUTF8(path.c_str()), 0, wildcard));
        EXPECT_EQ(wildcard, AudioExportCommand::Wildcard());
        SF_INFO info;
        exported = ReadSound(path, info);
        ASSERT_FALSE(exported.empty());
        EXPECT_EQ(info.samplerate, 44100);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // The first onset opens the file (a sample may begin with a few zeros).
        lead = FirstSound(exported);
        ASSERT_GE(lead, 0);
        EXPECT_LT(lead, 64);
    }

    TempFolder folder;
};

TEST_F(wxDrovanaFrameExportTest, TheExportedAudioIsWhatPlaybackSendsToTheDeviceSampleForSample)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    BuildThreeWheels(frame);
    std::vector<int16_t> exported;
    long lead = 0;
    ExportWav(frame, exported, lead);
    ASSERT_FALSE(HasFatalFailure());
    ExpectPlaybackAsExported(frame, exported, lead);
}

// Where the output clock runs slower than the wall clock (SDL's disk driver
// waiting 7 ms for each buffer of 5.8 ms), the run, and the pictures that
// follow its position, still play every onset and the last fade exactly as
// exported, and nothing after them.
TEST_F(wxDrovanaFrameExportTest, ASlowOutputClockStillPlaysTheWholeExportAndNothingAfter)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    BuildThreeWheels(frame);
    std::vector<int16_t> exported;
    long lead = 0;
    ExportWav(frame, exported, lead);
    ASSERT_FALSE(HasFatalFailure());

    const DiskDelay slow("7");
    const double pace = OutputPace();
    std::printf("output clock at %.2f times the wall clock\n", pace);
    ASSERT_LT(pace, 0.95) << "the output clock is not slower than the wall clock";
    ExpectPlaybackAsExported(frame, exported, lead);
}

// A rhythm file's tempo, inside the slider's range or not, is the one that
// plays and the one every export writes: the window's audio and MIDI exports
// and the command line's give the same files, at that tempo, and a beat of
// 1 ms plays live exactly as exported. A beat of 0 ms or less is refused by
// each of them alike, naming the file.
TEST_F(wxDrovanaFrameExportTest, PlaybackAndEveryExportKeepTheFilesTempo)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    // The sounds numbered 2 and 4 in a program that has loaded only the
    // shipped sets, named, so that this window (whose numbers moved on with
    // every frame a test made before) finds the same sounds.
    std::vector<std::string> names;
    for (const SoundSet& set : frame->GetSetChooser().GetSets()) {
        for (const Sound& sound : set.m_sounds) {
            names.push_back(std::string(set.m_name.utf8_str()) + "/" + std::string(sound.m_name.utf8_str()));
        }
    }
    ASSERT_GT(names.size(), 4u);
    for (int tempo : {1, 2000, 0, -5}) {
        SCOPED_TRACE(tempo);
        // The format's example (one wheel of four slots, two of them sounds),
        // at this tempo.
        const std::string rhythm = folder.Path("tempo.dv");
        {
            std::ofstream out(rhythm, std::ios::binary);
            out << "1\r\n" << tempo << "\r\n4\r\n2\r\n3\r\n2\r\n255\r\n5\r\n-1\r\n255\r\n0\r\n-1\r\n255\r\n0\r\n4\r\n65\r\n"
                << "[extras]\r\nversion=1\r\n[sounds]\r\n2=" << names[2] << "\r\n4=" << names[4] << "\r\n";
        }
        ASSERT_TRUE(frame->GetFiles().OpenFile(wxString::FromUTF8(rhythm.c_str())));
        const std::string windowMidi = folder.Path("window.mid");
        const std::string windowWav = folder.Path("window.wav");
        const std::string lineMidi = folder.Path("line.mid");
        const std::string lineWav = folder.Path("line.wav");
        for (const std::string& path : {windowMidi, windowWav, lineMidi, lineWav}) {
            std::remove(path.c_str());
        }
        const std::vector<std::string> lineExports = {"--export-midi " + Quote(lineMidi) + " " + Quote(rhythm),
                                                      "--export-audio " + Quote(lineWav) + " " + Quote(rhythm)};

        if (tempo <= 0) {
            const std::string said = rhythm + ": its tempo, a beat of " + std::to_string(tempo) + " ms, cannot be played";
            for (const char* command : {"file_menu_export_midi", "file_menu_export_audio"}) {
                SeenMessage seen;
                wxTEST_DIALOG(frame->ProcessCommand(XRCID(command)), AnswerMessage(seen, wxID_OK));
                EXPECT_NE(seen.message.Find(wxString::FromUTF8(said.c_str())), wxNOT_FOUND) << seen.message;
            }
            for (const std::string& arguments : lineExports) {
                const ProgramRun run = RunProgram(folder, arguments);
                EXPECT_EQ(run.code, 1) << arguments << "\n" << run.err;
                EXPECT_NE(run.err.find(said), std::string::npos) << arguments << "\n" << run.err;
            }
            EXPECT_EQ(folder.Entries(), (std::set<std::string>{"tempo.dv"}));
            continue;
        }

        wxString wildcard;
        wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_export_midi")),
                      AnswerExportDialog(wxString::FromUTF8(windowMidi.c_str()), 0, wildcard));
        EXPECT_EQ(MidiTempo(ReadBytes(windowMidi)), tempo * 1000L);
        wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_export_audio")),
                      AnswerExportDialog(wxString::FromUTF8(windowWav.c_str()), 0, wildcard));
        SF_INFO info;
        const std::vector<int16_t> exported = ReadSound(windowWav, info);
        // Two turns of four slots, then the last fade.
        EXPECT_EQ(info.frames, WheelSchedule(4, 4).OnsetFrame(0, 8, tempo, 44100) + Mixer::kFadeFrames);

        for (const std::string& arguments : lineExports) {
            const ProgramRun run = RunProgram(folder, arguments);
            EXPECT_EQ(run.code, 0) << arguments << "\n" << run.err;
        }
        EXPECT_EQ(ReadBytes(lineMidi), ReadBytes(windowMidi));
        SF_INFO lineInfo;
        EXPECT_EQ(ReadSound(lineWav, lineInfo), exported);

        if (tempo == 1) {
            ExpectPlaybackAsExported(frame, exported, FirstSound(exported));
            EXPECT_EQ(frame->GetTransport().GetClock().GetPeriodMs(), tempo);
            continue;
        }
        Click(frame->FindWindow(XRCID("sound_start_button")));
        ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetClock().GetNextOnset() > 0; }, 3000));
        EXPECT_EQ(frame->GetTransport().GetClock().GetPeriodMs(), tempo);
        Click(frame->FindWindow(XRCID("sound_stop_button")));
        ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 3000));
    }
}

TEST_F(wxDrovanaFrameExportTest, AFailedExportNamesTheFileAndTheReason)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int a = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 0}), Ints({a, -1}), "1");
    const wxString path = wxString::FromUTF8(folder.Path("not-a-folder").c_str());
    {
        std::ofstream blocker(folder.Path("not-a-folder"));
    }
    SeenMessage seen;
    bool written = true;
    Rhythm rhythm;
    rhythm.m_tempo = 250;
    WheelRhythm wheel;
    wheel.m_icons = {1};
    wheel.m_samples = {-1};
    wheel.m_volumes = {255};
    rhythm.m_wheels.push_back(wheel);
    AudioExportCommand command(frame, rhythm, false, {});
    wxTEST_DIALOG(written = command.ExportTo(path + "/out.flac", AudioExportCommand::Choices()[4]),
                  AnswerMessage(seen, wxID_OK));
    EXPECT_FALSE(written);
    EXPECT_EQ(seen.caption, "Export Failed");
    EXPECT_EQ(seen.parent, frame);
    EXPECT_NE(seen.message.Find(path + "/out.flac"), wxNOT_FOUND) << seen.message;
    EXPECT_NE(seen.message.Find("Not a directory"), wxNOT_FOUND) << seen.message;
}

// Audio, MIDI and a picture are never written over the rhythm's own file:
// the export says so, naming it, and the file stays as it was.
TEST_F(wxDrovanaFrameExportTest, AnExportIsNeverWrittenOverTheRhythmFile)
{
    const std::string text = "1\r\n250\r\n2\r\n1\r\n1\r\n0\r\n255\r\n1\r\n-1\r\n255\r\n";
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    struct Case
    {
        const char* rhythm; // the file the rhythm is opened from, and exported to
        const char* command;
        const char* caption;
    };
    const Case cases[] = {
        // A rhythm file may have any name, a sound file's too.
        {"r.wav", "file_menu_export_audio", "Export Failed"},
        {"r.dv", "file_menu_export_midi", "Export MIDI"},
        {"r.dv", "file_menu_export_picture", "Export Picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string path = folder.Path(c.rhythm);
        ASSERT_TRUE(WriteBytes(path, text));
        ASSERT_TRUE(frame->OpenRhythmFile(wxString::FromUTF8(path), true));
        wxString wildcard;
        SeenMessage seen;
        wxTEST_DIALOG(frame->ProcessCommand(XRCID(c.command)),
                      AnswerExportDialog(wxString::FromUTF8(path), 0, wildcard), AnswerMessage(seen, wxID_OK));
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_TRUE(seen.style & wxICON_ERROR);
        EXPECT_NE(seen.message.Find(wxString::FromUTF8(path)), wxNOT_FOUND) << seen.message;
        EXPECT_NE(seen.message.Find("is the rhythm file being exported"), wxNOT_FOUND) << seen.message;
        EXPECT_TRUE(ReadBytes(path) == text) << path << " was written over";
    }
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"r.dv", "r.wav"}));
}

// Sixteen slots a second, 1600 times round: over seven hours. The length is
// known before anything is rendered, and the user is asked first; Cancel
// leaves nothing.
Rhythm SevenHours(int sample)
{
    Rhythm rhythm;
    rhythm.m_tempo = 1000;
    WheelRhythm wheel;
    wheel.m_icons.assign(16, 1);
    wheel.m_samples.assign(16, sample);
    wheel.m_volumes.assign(16, 255);
    wheel.m_loopCount = 1600;
    rhythm.m_wheels.push_back(wheel);
    return rhythm;
}

TEST_F(wxDrovanaFrameExportTest, AnExportOverAnHourAsksFirst)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const Rhythm rhythm = SevenHours(-1);
    AudioExportCommand command(frame, rhythm, false, {});
    SeenMessage seen;
    bool written = true;
    const std::string path = folder.Path("long.wav");
    wxTEST_DIALOG(written = command.ExportTo(wxString::FromUTF8(path), AudioExportCommand::Choices()[0]),
                  AnswerMessage(seen, wxID_NO));
    EXPECT_FALSE(written);
    EXPECT_EQ(seen.caption, "Export Audio");
    EXPECT_EQ(seen.parent, frame);
    EXPECT_NE(seen.message.Find("lasts 7 h 6 min: as WAV 16-bit, 44.1 kHz it takes up to 4.5 GB"), wxNOT_FOUND)
        << seen.message;
    EXPECT_NE(seen.message.Find(wxString::FromUTF8(path)), wxNOT_FOUND) << seen.message;
    EXPECT_NE(seen.yesLabel.Find("Export"), wxNOT_FOUND) << seen.yesLabel;
    EXPECT_TRUE(folder.Entries().empty());
}

// A long render shows its progress; Cancel, clicked, ends it and leaves no
// file in the folder.
TEST_F(wxDrovanaFrameExportTest, CancelInTheProgressWindowLeavesNoFile)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const Sound& sound = frame->GetSetChooser().GetSets().at(0).m_sounds.at(0);
    const int a = sound.m_sampleIndex;
    ASSERT_GE(a, 0);
    Rhythm rhythm;
    rhythm.m_tempo = 1000;
    WheelRhythm wheel;
    wheel.m_icons.assign(16, 1);
    wheel.m_samples.assign(16, a);
    wheel.m_volumes.assign(16, 255);
    // About 4.5 hours: far longer than the time it takes to cancel.
    wheel.m_loopCount = 1000;
    rhythm.m_wheels.push_back(wheel);
    std::vector<std::string> samples(static_cast<size_t>(a) + 1);
    samples[static_cast<size_t>(a)] = std::string(sound.m_sampleFile.fn_str());

    // The progress window comes up inside the render; a timer finds it and
    // clicks its Cancel button once.
    bool clicked = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<wxGenericProgressDialog*>(window);
            wxWindow* cancel = progress ? progress->FindWindow(wxID_CANCEL) : nullptr;
            if (clicked || cancel == nullptr || !cancel->IsShownOnScreen()) {
                continue;
            }
            clicked = true;
            wxUIActionSimulator sim;
            sim.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
            sim.MouseClick();
        }
    });
    timer.Start(200);
    AudioExportCommand command(frame, rhythm, false, samples);
    const std::string path = folder.Path("long.wav");
    bool written = true;
    SeenMessage asked;
    wxTEST_DIALOG(written = command.ExportTo(wxString::FromUTF8(path.c_str()), AudioExportCommand::Choices()[0]),
                  AnswerMessage(asked, wxID_YES));
    timer.Stop();
    EXPECT_EQ(asked.caption, "Export Audio");
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(written);
    EXPECT_TRUE(folder.Entries().empty());
}

// The bar counts from the first block written: a render of many hours shows
// progress, and so a remaining time, as soon as its window opens (a bar of
// 1000 steps moved only after a thousandth of the whole, which a long render
// took many seconds to reach), and it is never full before the end.
TEST(AudioExportProgressTest, TheBarCountsFromTheFirstBlock)
{
    const int64_t hundredHours = int64_t{100} * 3600 * 44100;
    const int range = AudioExportCommand::kProgressRange;
    struct Case
    {
        int64_t done;
        int value;
    };
    const Case cases[] = {
        {0, 0},
        {AudioExporter::kBlockFrames, 1},
        {hundredHours / range, 1},
        {hundredHours / range + 1, 2},
        {hundredHours / 2, range / 2},
        {hundredHours - 1, range - 1},
        {hundredHours, range - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioExportCommand::ProgressValue(c.done, hundredHours), c.value) << c.done;
    }
}

} // namespace
