// drovana --export-audio/--export-midi/--export-picture, run as a user runs
// them: the program itself, with no display, its exit code and its stderr.
#include "Mixer.h"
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
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Outcome
{
    int code = -1;
    std::string err;
};

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs the program with the project's data folder, and with no display
// unless it is to draw.
Outcome RunProgram(const TempFolder& folder, const std::string& arguments, bool display = false)
{
    const std::string errPath = folder.Path("stderr.txt");
    const std::string command = std::string(display ? "env" : "env -u DISPLAY -u WAYLAND_DISPLAY") +
                                " DROVANA_DATA_DIR=" +
                                Quote(std::string(SourceDir().utf8_str())) + " " + Quote(DROVANA_PROGRAM) + " " +
                                arguments + " >/dev/null 2>" + Quote(errPath);
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errPath);
    outcome.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errPath.c_str());
    return outcome;
}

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
    Outcome written = RunProgram(folder, "--export-audio " + Quote(wav) + " " + Quote(rhythm));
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
        const Outcome outcome = RunProgram(folder, c.arguments);
        EXPECT_EQ(outcome.code, c.code) << c.arguments << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << c.arguments << "\n" << outcome.err;
    }

    // MIDI needs no display either.
    const std::string midi = folder.Path("beat.mid");
    const Outcome midiWritten = RunProgram(folder, "--export-midi " + Quote(midi) + " " + Quote(rhythm));
    EXPECT_EQ(midiWritten.code, 0) << midiWritten.err;
    std::ifstream midiIn(midi, std::ios::binary);
    std::string header(4, '\0');
    midiIn.read(&header[0], 4);
    EXPECT_EQ(header, "MThd");

    // With a display, the picture is drawn, still with no window.
    const std::string png = folder.Path("beat.png");
    const Outcome drawn = RunProgram(folder, "--export-picture " + Quote(png) + " " + Quote(rhythm), true);
    EXPECT_EQ(drawn.code, 0) << drawn.err;
    std::ifstream pngIn(png, std::ios::binary);
    std::string signature(4, '\0');
    pngIn.read(&signature[0], 4);
    EXPECT_EQ(signature, "\x89PNG");

    // Nothing but the files given is left in the folder.
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"beat.dv", "beat.wav", "beat.mid", "beat.png"}));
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
    const Outcome drawn = RunProgram(folder, "--export-picture " + Quote(svg) + " " + Quote(example), true);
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
    const Outcome audio = RunProgram(folder, "--export-audio " + Quote(wav) + " " + Quote(rhythm));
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
    const Outcome midiWritten = RunProgram(folder, "--export-midi " + Quote(midi) + " " + Quote(rhythm));
    EXPECT_EQ(midiWritten.code, 0) << midiWritten.err;
    for (const Outcome& outcome : {audio, midiWritten}) {
        EXPECT_NE(outcome.err.find("mine.dv: these slots' sounds are in no sound set now"), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find("Wheel 1, slot 3: Gone/Thing"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find("Mine/Tick"), std::string::npos) << outcome.err;
    }
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
}

} // namespace
