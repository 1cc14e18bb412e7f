// drovana --export-audio/--export-midi/--export-picture, run as a user runs
// them: the program itself, with no display, its exit code and its stderr.
#include "Mixer.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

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

} // namespace
