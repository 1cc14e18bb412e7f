// SPDX-License-Identifier: MIT
// drovana --export-audio/--export-midi/--export-picture, run as a user runs
// them: the program itself, with no display, its exit code and its stderr.
#include "Mixer.h"
#include "ProgramRun.h"
#include "SmallDisk.h"
#include "SvgImages.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TEST(CommandLineExportTest, ExportsAudioWithoutADisplayAndFailsLoudly)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    // One wheel of 4 slots at 250 ms, twice round: 2 s and the last fade.
    const std::string rhythm = folder.Path("beat.dv");
    {
        std::ofstream out(rhythm);
        out << "1\n250\n4\n2\n1\n0\n255\n0\n-1\n255\n2\n1\n130\n0\n-1\n255\n";
    }
    const std::string wav = folder.Path("beat.wav");
    ProgramRun written = RunProgram(folder, "--export-audio " + Quote(wav) + " " + Quote(rhythm));
    EXPECT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.err, "");
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 2 * 44100 + Mixer::kFadeFrames);
    sf_close(file);

    struct Case
    {
        std::string arguments;
        int code;
        std::string said; // part of stderr
    };
    const Case cases[] = {
        {"--export-audio " + Quote(folder.Path("x.wav")) + " " + Quote(folder.Path("missing.dv")), 1, "missing.dv"},
        {"--export-audio " + Quote(folder.Path("x.mp3")) + " " + Quote(rhythm), 1, "x.mp3: the name must end in"},
        {"--export-audio " + Quote(folder.Path("no/x.ogg")) + " " + Quote(rhythm), 1, "No such file or directory"},
        {"--export-audio " + Quote(folder.Path("x.wav")), 2, "needs the rhythm file"},
        {"--export-audio " + Quote(folder.Path("x.wav")) + " --export-midi y.mid " + Quote(rhythm), 2,
         "one export at a time"},
        {"--export-midi " + Quote(folder.Path("no/x.mid")) + " " + Quote(rhythm), 1, "no/x.mid"},
        // A picture is drawn with the desktop toolkit, which needs a display.
        {"--export-picture " + Quote(folder.Path("x.png")) + " " + Quote(rhythm), 1, "is DISPLAY set?"},
    };
    for (const Case& c : cases) {
        const ProgramRun outcome = RunProgram(folder, c.arguments);
        EXPECT_EQ(outcome.code, c.code) << c.arguments << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << c.arguments << "\n" << outcome.err;
    }

    // MIDI needs no display either.
    const std::string midi = folder.Path("beat.mid");
    const ProgramRun midiWritten = RunProgram(folder, "--export-midi " + Quote(midi) + " " + Quote(rhythm));
    EXPECT_EQ(midiWritten.code, 0) << midiWritten.err;
    std::ifstream midiIn(midi, std::ios::binary);
    std::string header(4, '\0');
    midiIn.read(&header[0], 4);
    EXPECT_EQ(header, "MThd");

    // With a display, the picture is drawn, still with no window.
    const std::string png = folder.Path("beat.png");
    const ProgramRun drawn = RunProgram(folder, "--export-picture " + Quote(png) + " " + Quote(rhythm), true);
    EXPECT_EQ(drawn.code, 0) << drawn.err;
    std::ifstream pngIn(png, std::ios::binary);
    std::string signature(4, '\0');
    pngIn.read(&signature[0], 4);
    EXPECT_EQ(signature, "\x89PNG");

    // Nothing but the files given is left in the folder.
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"beat.dv", "beat.wav", "beat.mid", "beat.png"}));
}

// A rhythm's practice settings are exported as they play: the guide click
// from the shipped click sounds, and the trainer's tempos, which make the
// audio as long as its cycles at those tempos. The count-in is left out
// unless asked for with --count-in.
TEST(CommandLineExportTest, TheClickAndTheTrainerAreInTheAudio)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    // One wheel of 4 slots, twice round; the trainer plays the first turn at
    // 60 BPM (4 s), the second at 120 (2 s).
    const std::string rhythm = folder.Path("trainer.dv");
    {
        std::ofstream out(rhythm);
        out << "1\n250\n4\n2\n1\n0\n255\n0\n-1\n255\n2\n1\n130\n0\n-1\n255\n"
            << "[extras]\nversion=1\n[practice]\ncountin=1\nclick=high\ntrainer=on\ntrainer_step=60\n"
            << "trainer_every=1\n";
    }
    const std::string wav = folder.Path("trainer.wav");
    const ProgramRun written = RunProgram(folder, "--export-audio " + Quote(wav) + " " + Quote(rhythm));
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.err, "");
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.frames, 6 * 44100 + Mixer::kFadeFrames);
    std::vector<short> frames(static_cast<size_t>(info.frames) * 2);
    sf_readf_short(file, frames.data(), info.frames);
    sf_close(file);
    // Beat 1 of the first turn has a rest on the wheel: only the click
    // sounds there, a second after the start.
    const auto sounds = [&frames](int64_t from) {
        return std::any_of(frames.begin() + 2 * from, frames.begin() + 2 * (from + 441),
                           [](short sample) { return sample != 0; });
    };
    EXPECT_FALSE(sounds(44100 - 441));
    EXPECT_TRUE(sounds(44100));
    // Beat 1 of the second turn, at 120 BPM: half a second after it starts.
    EXPECT_FALSE(sounds(4 * 44100 + 22050 - 441));
    EXPECT_TRUE(sounds(4 * 44100 + 22050));

    // --count-in puts the bar of count-in (the wheel's turn, 4 beats at the
    // trainer's first tempo) before the wheels: it sounds at the start and
    // the wheels come a bar later, where their silent first beat was.
    const std::string counted = folder.Path("counted.wav");
    const ProgramRun withCountIn =
        RunProgram(folder, "--export-audio " + Quote(counted) + " --count-in " + Quote(rhythm));
    ASSERT_EQ(withCountIn.code, 0) << withCountIn.err;
    SF_INFO countedInfo{};
    SNDFILE* countedFile = sf_open(counted.c_str(), SFM_READ, &countedInfo);
    ASSERT_NE(countedFile, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(countedInfo.frames, 10 * 44100 + Mixer::kFadeFrames);
    frames.assign(static_cast<size_t>(countedInfo.frames) * 2, 0);
    sf_readf_short(countedFile, frames.data(), countedInfo.frames);
    sf_close(countedFile);
    EXPECT_TRUE(sounds(0));
    EXPECT_TRUE(sounds(3 * 44100));
    EXPECT_FALSE(sounds(5 * 44100 - 441));
    EXPECT_TRUE(sounds(5 * 44100));

    // Only an audio export has a count-in to put in.
    const ProgramRun midi =
        RunProgram(folder, "--export-midi " + Quote(folder.Path("x.mid")) + " --count-in " + Quote(rhythm));
    EXPECT_EQ(midi.code, 2);
    EXPECT_NE(midi.err.find("--count-in goes with --export-audio"), std::string::npos) << midi.err;
}

// An SVG picture carries its icons inside it, so that it shows them wherever
// it is moved to, and the export leaves no file behind but the one asked for,
// neither beside it nor in the temporary folder.
TEST(CommandLineExportTest, AnSvgPictureHoldsItsIconsAndLeavesNoOtherFile)
{
    TempFolder folder;
    TempFolder temporary;
    ASSERT_TRUE(folder.IsOk());
    ASSERT_TRUE(temporary.IsOk());
    const std::string example = std::string(SourceDir().utf8_str()) + "/Examples/Polyrhythm 3 against 2.dv";
    const std::string svg = folder.Path("poly.svg");
    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous ? previous : "";
    setenv("TMPDIR", temporary.Root().c_str(), 1);
    const ProgramRun drawn = RunProgram(folder, "--export-picture " + Quote(svg) + " " + Quote(example), true);
    if (previous) {
        setenv("TMPDIR", kept.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    EXPECT_EQ(drawn.code, 0) << drawn.err;

    wxArrayString links;
    ASSERT_TRUE(ReadSvgImageLinks(wxString::FromUTF8(svg), links));
    // At least the icon of each of the five slots on the wheels.
    EXPECT_GE(links.size(), 5u);
    for (const wxString& link : links) {
        wxImage icon;
        EXPECT_TRUE(DecodePngDataLink(link, icon)) << link.Left(80);
    }
    EXPECT_EQ(temporary.Entries(), std::set<std::string>{});
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"poly.svg"});
}

// Reads a 16-bit WAV's frames, left channel.
std::vector<short> LeftChannel(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<short> left;
    if (file == nullptr) {
        return left;
    }
    std::vector<short> frames(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(file, frames.data(), info.frames);
    sf_close(file);
    for (size_t i = 0; i < frames.size(); i += static_cast<size_t>(info.channels)) {
        left.push_back(frames[i]);
    }
    return left;
}

// A rhythm saved with a sound of a set the user added names that sound; the
// command line, like the window, finds it by name although its number moved,
// and a slot whose sound is in no set now is exported as a rest and named.
TEST(CommandLineExportTest, UsesTheUsersSoundSetsAndFindsNamedSoundsAgain)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string tick = folder.Path("tick.wav");
    {
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = 44100;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(tick.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        const std::vector<short> frames(2205, 8000);
        sf_writef_short(file, frames.data(), 2205);
        sf_close(file);
    }
    std::filesystem::create_directories(folder.Path("data/drovana"));
    {
        std::ofstream out(folder.Path("data/drovana/user-sounds.xml"));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=\"Mine\">"
               "<SOUND><NAME>Tick</NAME><DESCRIPTION>A tick</DESCRIPTION><FILENAME>"
            << tick << "</FILENAME></SOUND></SOUNDSET></SOUNDSETS></DROVANASOUNDS>\n";
    }
    // One wheel of 4 slots at 250 ms, once round: slot 1 the tick under a
    // number it no longer has, slot 3 a sound whose set is gone.
    const std::string rhythm = folder.Path("mine.dv");
    {
        std::ofstream out(rhythm, std::ios::binary);
        out << "1\r\n250\r\n4\r\n1\r\n1\r\n999\r\n255\r\n0\r\n-1\r\n255\r\n2\r\n998\r\n255\r\n0\r\n-1\r\n255\r\n"
               "[extras]\r\nversion=1\r\n[sounds]\r\n998=Gone/Thing\r\n999=Mine/Tick\r\n";
    }
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous ? previous : "";
    setenv("XDG_DATA_HOME", folder.Path("data").c_str(), 1);

    const std::string wav = folder.Path("mine.wav");
    const ProgramRun audio = RunProgram(folder, "--export-audio " + Quote(wav) + " " + Quote(rhythm));
    EXPECT_EQ(audio.code, 0) << audio.err;
    const std::vector<short> left = LeftChannel(wav);
    ASSERT_EQ(left.size(), size_t(44100 + Mixer::kFadeFrames));
    // 250 ms a slot: the tick from frame 0, silence where slot 3 would sound.
    const auto loudest = [&](size_t from, size_t to) {
        int peak = 0;
        for (size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(int(left[i])));
        }
        return peak;
    };
    EXPECT_GT(loudest(100, 2000), 2000);
    EXPECT_EQ(loudest(22050, 33075), 0);

    const std::string midi = folder.Path("mine.mid");
    const ProgramRun midiWritten = RunProgram(folder, "--export-midi " + Quote(midi) + " " + Quote(rhythm));
    EXPECT_EQ(midiWritten.code, 0) << midiWritten.err;
    for (const ProgramRun& outcome : {audio, midiWritten}) {
        EXPECT_NE(outcome.err.find("mine.dv: these slots' sounds are in no sound set now"), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find("Wheel 1, slot 3: Gone/Thing"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find("Mine/Tick"), std::string::npos) << outcome.err;
    }
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
}

// A rhythm file of one wheel: `slots` slots of the first shipped sound
// (sample 0) at full volume, `loops` turns, a beat of `tempo` ms.
std::string RhythmText(long long tempo, int slots, long long loops)
{
    std::string text = "1\n" + std::to_string(tempo) + "\n" + std::to_string(slots) + "\n" + std::to_string(loops) + "\n";
    for (int k = 0; k < slots; ++k) {
        text += "1\n0\n255\n";
    }
    return text;
}

// The length is known before anything is written: what lasts over an hour
// is refused unless forced, and what is forced still never fills the disk.
TEST(CommandLineExportTest, LongExportsAreRefusedUnlessForcedAndNeverFillTheDisk)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    struct Case
    {
        const char* name;
        std::string rhythm;
        const char* said; // part of stderr
    };
    const Case cases[] = {
        {"sixteen.dv", RhythmText(1000, 16, 1600), "the audio would last 7 h 6 min (4.5 GB as WAV 16-bit), over an "
                                                   "hour; give --force to write it all the same"},
        {"slow.dv", RhythmText(2147483647, 1, 1), "the audio would last about 25 days"},
        {"loops.dv", RhythmText(250, 16, 2147483647), "the audio would last about 6214 days"},
        {"both.dv", RhythmText(2147483647, 16, 2147483647), "the audio would last longer than any audio file can hold"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(folder.Path(c.name), c.rhythm));
        const std::string out = folder.Path(std::string(c.name) + ".wav");
        const ProgramRun outcome = RunProgram(folder, "--export-audio " + Quote(out) + " " + Quote(folder.Path(c.name)));
        EXPECT_EQ(outcome.code, 1) << c.name << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(out + ": " + c.said), std::string::npos) << c.name << "\n" << outcome.err;
    }
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"sixteen.dv", "slow.dv", "loops.dv", "both.dv"}));

    const ProgramRun misplaced =
        RunProgram(folder, "--force --export-midi " + Quote(folder.Path("x.mid")) + " " + Quote(folder.Path("slow.dv")));
    EXPECT_EQ(misplaced.code, 2) << misplaced.err;
    EXPECT_NE(misplaced.err.find("--force goes with --export-audio"), std::string::npos) << misplaced.err;

    // Forced, the export goes on to the disk, which has no room for it.
    SmallDisk disk(folder.Path("small"), 1024);
    if (!disk.IsOk()) {
        GTEST_SKIP() << disk.Why();
    }
    for (const char* format : {".wav", ".flac", ".ogg"}) {
        const std::string out = disk.Path(std::string("sixteen") + format);
        const ProgramRun forced =
            RunProgram(folder, "--force --export-audio " + Quote(out) + " " + Quote(folder.Path("sixteen.dv")));
        EXPECT_EQ(forced.code, 1) << forced.err;
        EXPECT_NE(forced.err.find(out + ": there is not enough room on the disk: 7 h 6 min of "), std::string::npos)
            << forced.err;
        EXPECT_TRUE(folder.Entries(disk.Path("")).empty());
    }
}

// The output is never the rhythm being exported, however it is named, and
// a MIDI export is written only to a MIDI file name.
TEST(CommandLineExportTest, TheOutputIsNeverTheRhythmFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string text = RhythmText(250, 4, 1);
    for (const char* name : {"r.dv", "r.mid", "r.wav", "r.png"}) {
        ASSERT_TRUE(WriteBytes(folder.Path(name), text));
    }
    ASSERT_EQ(0, ::symlink("r.wav", folder.Path("link.wav").c_str()));
    ASSERT_EQ(0, ::link(folder.Path("r.png").c_str(), folder.Path("hard.png").c_str()));
    struct Case
    {
        std::string option;
        std::string out;
        std::string rhythm;
    };
    const Case cases[] = {
        {"--export-midi", "r.dv", "r.dv"},
        {"--export-midi", "r.mid", "r.mid"},
        {"--export-audio", "link.wav", "r.wav"},
        {"--export-picture", "hard.png", "r.png"},
    };
    for (const Case& c : cases) {
        const ProgramRun outcome =
            RunProgram(folder, c.option + " " + Quote(folder.Path(c.out)) + " " + Quote(folder.Path(c.rhythm)));
        EXPECT_EQ(outcome.code, 1) << c.option << " " << c.out << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(folder.Path(c.out) + ": it is the rhythm file being exported"), std::string::npos)
            << outcome.err;
        EXPECT_TRUE(ReadBytes(folder.Path(c.rhythm)) == text) << c.rhythm << " was written over";
    }

    const ProgramRun text_ = RunProgram(folder, "--export-midi " + Quote(folder.Path("out.txt")) + " " +
                                                 Quote(folder.Path("r.dv")));
    EXPECT_EQ(text_.code, 1) << text_.err;
    EXPECT_NE(text_.err.find("out.txt: the name must end in .mid or .midi"), std::string::npos) << text_.err;
    const ProgramRun midi =
        RunProgram(folder, "--export-midi " + Quote(folder.Path("out.MIDI")) + " " + Quote(folder.Path("r.dv")));
    EXPECT_EQ(midi.code, 0) << midi.err;
    EXPECT_EQ(ReadBytes(folder.Path("out.MIDI")).substr(0, 4), "MThd");
    EXPECT_EQ(folder.Entries(),
              (std::set<std::string>{"r.dv", "r.mid", "r.wav", "r.png", "link.wav", "hard.png", "out.MIDI"}));
}

// Started as a user starts it, its stderr in a file; answers its pid.
pid_t StartProgram(const TempFolder& folder, const std::vector<std::string>& arguments, bool ignoreHangUp = false)
{
    std::vector<std::string> texts = {"DROVANA_DATA_DIR=" + std::string(SourceDir().utf8_str())};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("DROVANA_DATA_DIR=", 0) != 0) {
            texts.push_back(entry);
        }
    }
    std::vector<char*> env;
    for (std::string& text : texts) {
        env.push_back(text.data());
    }
    env.push_back(nullptr);
    std::vector<std::string> words = {DROVANA_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string errPath = folder.Path("stderr.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe between fork and exec.
        const rlimit cap = {rlim_t(kProgramFileSizeCap), rlim_t(kProgramFileSizeCap)};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        if (ignoreHangUp) {
            ::signal(SIGHUP, SIG_IGN); // as nohup starts it
        }
        ::execve(argv[0], argv.data(), env.data());
        ::_exit(127);
    }
    return pid;
}

// The size of the hidden temporary file beside out; 0 when there is none.
off_t TemporarySize(const TempFolder& folder, const std::string& name)
{
    for (const std::string& entry : folder.Entries()) {
        struct stat info = {};
        if (entry.rfind("." + name + ".", 0) == 0 && ::stat(folder.Path(entry).c_str(), &info) == 0) {
            return info.st_size;
        }
    }
    return 0;
}

// Waits until the temporary file holds more than `bytes` or the process has
// ended; true for the first.
bool TemporaryGrowsPast(const TempFolder& folder, const std::string& name, off_t bytes, pid_t pid, int& status,
                        bool& ended)
{
    for (int wait = 0; wait < 6000 && !ended; ++wait) {
        if (TemporarySize(folder, name) > bytes) {
            return true;
        }
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// SIGINT, SIGTERM or SIGHUP in the middle of an export: the process ends as
// the signal ends it, and its temporary file goes with it.
TEST(CommandLineExportTest, AnInterruptedExportLeavesNoTemporaryFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    // 50 minutes of one slot a second: seconds of rendering.
    ASSERT_TRUE(WriteBytes(folder.Path("long.dv"), RhythmText(1000, 1, 3000)));
    struct Case
    {
        int signal;
        bool hangUpIgnored; // started under nohup: SIGHUP first, which goes unheard
    };
    const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.hangUpIgnored ? " after an ignored hang-up" : ""));
        const pid_t pid =
            StartProgram(folder, {"--export-audio", folder.Path("x.wav"), folder.Path("long.dv")}, c.hangUpIgnored);
        ASSERT_GT(pid, 0);
        int status = 0;
        bool ended = false;
        EXPECT_TRUE(TemporaryGrowsPast(folder, "x.wav", 0, pid, status, ended)) << "the export had begun";
        if (c.hangUpIgnored && !ended) {
            ::kill(pid, SIGHUP);
            const off_t before = TemporarySize(folder, "x.wav");
            EXPECT_TRUE(TemporaryGrowsPast(folder, "x.wav", before, pid, status, ended)) << "it goes on writing";
        }
        if (!ended) {
            ::kill(pid, c.signal);
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << "status " << status << ": " << ReadBytes(folder.Path("stderr.txt"));
        std::remove(folder.Path("stderr.txt").c_str());
        EXPECT_EQ(folder.Entries(), std::set<std::string>{"long.dv"});
    }
}

// What the window warns of when it opens a rhythm is printed by every
// export: damaged extra settings, and sound names that are not text.
TEST(CommandLineExportTest, EveryWarningTheWindowShowsIsPrinted)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string wheel = "1\r\n250\r\n2\r\n1\r\n1\r\n0\r\n255\r\n1\r\n7\r\n255\r\n";
    struct Case
    {
        const char* name;
        std::string extras;
        std::string said;
    };
    const Case cases[] = {
        {"damaged.dv", "[extras]\r\nversion=1\r\n[wheel 1]\r\nturn=99\r\n",
         "damaged.dv: the extra settings at the end are damaged (line 14: a turn length is not 1 to 16 beats) and "
         "are left out"},
        {"bytes.dv", "[extras]\r\nversion=1\r\n[sounds]\r\n7=Mine/T\xFFick\r\n",
         "bytes.dv: these slots' sounds are in no sound set now and are exported as rests:\n"
         "Wheel 1, slot 2: Mine/T\\xFFick (not valid UTF-8 text)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(folder.Path(c.name), wheel + c.extras));
        for (const char* out : {"out.wav", "out.mid", "out.png"}) {
            const std::string option = std::string(out).substr(4) == "wav"   ? "--export-audio"
                                       : std::string(out).substr(4) == "mid" ? "--export-midi"
                                                                              : "--export-picture";
            const ProgramRun outcome = RunProgram(
                folder, option + " " + Quote(folder.Path(out)) + " " + Quote(folder.Path(c.name)), true);
            EXPECT_EQ(outcome.code, 0) << c.name << " " << option << "\n" << outcome.err;
            EXPECT_NE(outcome.err.find(c.said), std::string::npos) << c.name << " " << option << "\n" << outcome.err;
        }
    }
}

} // namespace
