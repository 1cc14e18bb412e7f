// SPDX-License-Identifier: MIT
// Drovana's MIDI ports on a real JACK server (jackd's dummy backend, started
// by the test): notes and clock read from drovana:midi_out by a second
// client sit on their frames with the right notes and velocities; notes sent
// into drovana:midi_in reach the handler at their time on the output clock;
// the Start/Stop note acts; with no server the link says why it is off.
#include "JackProbe.h"
#include "JackServer.h"
#include "MidiFileWriter.h"
#include "MidiLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Waits for the JACK server's periods to pass `frame` (every test's waits
// end this way; the bound only keeps a broken server from hanging the run).
bool WaitUntilPast(const JackProbe& probe, uint32_t frame)
{
    for (int i = 0; i < 4000; ++i) {
        if (static_cast<int32_t>(probe.LastPeriod() - frame) > static_cast<int32_t>(2 * JackServer::kPeriod)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string UniqueName(const std::string& name)
{
    return name + "-" + std::to_string(getpid());
}

class MidiLinkTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (JackServer::FindJackd().empty()) {
            return;
        }
        s_server = std::make_unique<JackServer>();
        if (!s_server->Start(s_problem)) {
            s_server.reset();
        }
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        if (JackServer::FindJackd().empty()) {
            GTEST_SKIP() << "jackd is not installed (Debian package jackd2): the MIDI ports cannot be tested";
        }
        ASSERT_TRUE(s_server) << s_problem;
        // The output clock of these tests runs on JACK's frames from an
        // arbitrary origin, so where each message belongs is known exactly.
        m_link = std::make_unique<MidiLink>([this] { return OutputNow(); });
        // JACK keeps a client's socket under its client name alone, not the
        // server's: test processes side by side use names of their own,
        // but for the one test of the program's own name.
        const bool ownName = ::testing::UnitTest::GetInstance()->current_test_info()->name() ==
                             std::string("TheLinkOpensItsPortsUnderDrovanasName");
        ASSERT_TRUE(ownName ? m_link->Open() : m_link->Open(UniqueName("drovana"))) << m_link->GetProblem();
        m_base = m_link->GetClient().FrameNow();
        m_link->AnchorNow();
    }

    // The probe, playing into midi_in or listening to midi_out.
    void OpenProbe(bool intoDrovana)
    {
        std::string problem;
        m_probe.SetName(UniqueName("probe"));
        const std::string in = intoDrovana ? m_link->GetClient().GetInputPortName() : "";
        const std::string out = intoDrovana ? "" : m_link->GetClient().GetOutputPortName();
        ASSERT_TRUE(m_probe.Open(in, out, problem)) << problem;
    }

    double OutputNow() const
    {
        return kOrigin +
               static_cast<double>(static_cast<int32_t>(m_link->GetClient().FrameNow() - m_base)) / JackServer::kRate;
    }
    // The JACK frame of an output time on that clock.
    uint32_t FrameOf(double seconds) const
    {
        return m_base + static_cast<uint32_t>(std::llround((seconds - kOrigin) * JackServer::kRate));
    }

    // Runs attempt until one has passed without an xrun, 5 times at most:
    // a machine busy enough to keep a client from its period (the tests
    // run beside compilers) moves that period's messages, which says
    // nothing of where Drovana put them. False when every attempt had one.
    template <class Attempt>
    bool WithoutXrun(Attempt attempt)
    {
        for (int i = 0; i < 5; ++i) {
            const uint64_t before = m_link->GetClient().GetXrunCount();
            attempt();
            if (m_link->GetClient().GetXrunCount() == before) {
                return true;
            }
        }
        return false;
    }

    static constexpr double kOrigin = 100.0;
    static inline std::unique_ptr<JackServer> s_server;
    static inline std::string s_problem;
    std::unique_ptr<MidiLink> m_link;
    JackProbe m_probe;
    uint32_t m_base = 0;
    uint64_t m_lateInAttempt = 0;
    static constexpr int kNotes[] = {36, 38, 42};
};

} // namespace

TEST_F(MidiLinkTest, TheLinkOpensItsPortsUnderDrovanasName)
{
    EXPECT_EQ(m_link->GetClient().GetName(), "drovana");
    EXPECT_EQ(m_link->GetClient().GetInputPortName(), "drovana:midi_in");
    EXPECT_EQ(m_link->GetClient().GetOutputPortName(), "drovana:midi_out");
    EXPECT_EQ(m_link->GetClient().GetSampleRate(), JackServer::kRate);
    EXPECT_TRUE(m_link->GetMap().IsAnchored());
}

// A run of eight onsets, 0.125 s a beat, with the clock on and stopped
// after its sixth: every note leaves midi_out on the JACK frame of its
// onset (the frame the map gives, and within the one frame that reading
// the two clocks together allows), channel 10, the sound's note, the
// volume's velocity; Start on the first onset, 24 clocks a beat on their
// frames, Stop where the run stopped; nothing queued for after the stop
// leaves but the releases of the notes struck before it.
TEST_F(MidiLinkTest, OnsetsAndClockLeaveMidiOutOnTheirFrames)
{
    OpenProbe(false);
    MidiOutSchedule& schedule = m_link->GetSchedule();
    schedule.SetNotes({{kNotes[0], "kick"}, {kNotes[1], "snare"}, {kNotes[2], "hat"}});
    schedule.SetSendClock(true);
    const double beat = 0.125;
    const int volumes[] = {255, 130, 65, 200};
    double start = 0.0;
    double stop = 0.0;
    std::vector<MidiMessage> expectedNotes;
    std::vector<MidiMessage> received;
    const bool clean = WithoutXrun([&] {
        const size_t seen = m_probe.Received().size();
        const uint64_t late = m_link->GetClient().GetLateCount();
        start = OutputNow() + 0.3;
        expectedNotes.clear();
        for (int i = 0; i < 8; ++i) {
            IssuedOnset onset;
            onset.m_seconds = start + i * beat;
            onset.m_beat = i;
            onset.m_period = beat;
            onset.m_first = i == 0;
            onset.m_nextSeconds = i < 7 ? start + (i + 1) * beat : -1.0;
            onset.m_nextBeat = i + 1;
            onset.m_sounds = {{0, i % 3, volumes[i % 4]}};
            m_link->OnsetIssued(onset);
            if (i < 6) {
                expectedNotes.push_back(MidiMessage::Note(onset.m_seconds, 0x99, kNotes[i % 3],
                                                          MidiFileWriter::VelocityOf(volumes[i % 4])));
            }
        }
        // Stopped halfway between the sixth onset and the seventh.
        stop = start + 5.5 * beat;
        m_link->PlaybackEnded(stop);
        ASSERT_TRUE(WaitUntilPast(m_probe, FrameOf(start + 8 * beat))) << "the JACK server stopped running";
        const std::vector<MidiMessage> all = m_probe.Received();
        received.assign(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        m_lateInAttempt = m_link->GetClient().GetLateCount() - late;
    });
    ASSERT_TRUE(clean) << "every attempt had an xrun";

    const MidiClockMap& map = m_link->GetMap();
    std::vector<MidiMessage> notes, offs;
    std::vector<uint32_t> clocks, starts, stops;
    for (const MidiMessage& m : received) {
        if (m.IsNoteOn()) {
            notes.push_back(m);
        } else if (m.IsNoteOff()) {
            offs.push_back(m);
        } else if (m.m_bytes[0] == MidiMessage::kClock) {
            clocks.push_back(m.m_frame);
        } else if (m.m_bytes[0] == MidiMessage::kStart) {
            starts.push_back(m.m_frame);
        } else if (m.m_bytes[0] == MidiMessage::kStop) {
            stops.push_back(m.m_frame);
        }
    }
    ASSERT_EQ(notes.size(), expectedNotes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].m_bytes, expectedNotes[i].m_bytes) << "note " << i;
        EXPECT_EQ(notes[i].m_frame, map.JackFrameOf(expectedNotes[i].m_seconds)) << "note " << i;
        EXPECT_LE(std::abs(static_cast<int32_t>(notes[i].m_frame - FrameOf(expectedNotes[i].m_seconds))), 1)
            << "note " << i;
    }
    // Each note released at the next onset, the last ones struck at the stop.
    ASSERT_EQ(offs.size(), notes.size());
    for (size_t i = 0; i < offs.size(); ++i) {
        const double release = i + 1 < notes.size() ? start + (i + 1) * beat : stop;
        EXPECT_EQ(offs[i].m_frame, map.JackFrameOf(release)) << "release " << i;
        EXPECT_EQ(offs[i].m_bytes[1], notes[i].m_bytes[1]) << "release " << i;
    }
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], map.JackFrameOf(start));
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], map.JackFrameOf(stop));
    // 5.5 beats played: 24 clocks for each, every one on its frame.
    ASSERT_EQ(clocks.size(), static_cast<size_t>(5.5 * 24));
    for (size_t k = 0; k < clocks.size(); ++k) {
        EXPECT_EQ(clocks[k], map.JackFrameOf(start + static_cast<double>(k) * beat / 24)) << "clock " << k;
    }
    EXPECT_EQ(m_lateInAttempt, 0u);
}

// Notes played into midi_in reach the handler with their velocity and the
// output time of the frame they came on; a note-off is no tap, and the
// Start/Stop note starts or stops instead of being a tap.
TEST_F(MidiLinkTest, NotesIntoMidiInReachTheHandlerAtTheirOutputTime)
{
    OpenProbe(true);
    struct Tap
    {
        int note;
        int velocity;
        double seconds;
    };
    std::vector<Tap> taps;
    int startStops = 0;
    m_link->SetNoteHandler([&taps](int note, int velocity, double seconds) { taps.push_back({note, velocity, seconds}); });
    m_link->SetStartStopNote(60);
    m_link->SetStartStopHandler([&startStops] { ++startStops; });

    const std::vector<MidiMessage> sent = {
        MidiMessage::Note(0, 0x99, 38, 100), MidiMessage::Note(0, 0x89, 38, 64),  MidiMessage::Note(0, 0x90, 36, 1),
        MidiMessage::Note(0, 0x99, 60, 90),  MidiMessage::Note(0, 0x99, 42, 0),   MidiMessage::Note(0, 0x99, 42, 127)};
    std::vector<MidiMessage> timed;
    const bool clean = WithoutXrun([&] {
        taps.clear();
        startStops = 0;
        const uint32_t first = m_probe.FrameNow() + 4800;
        timed = sent;
        for (size_t i = 0; i < timed.size(); ++i) {
            // 0 to 3 periods apart, at odd offsets within them.
            timed[i].m_frame = first + static_cast<uint32_t>(i * 301 + (i % 2) * 97);
        }
        m_probe.SendAt(timed);
        ASSERT_TRUE(WaitUntilPast(m_probe, timed.back().m_frame)) << "the JACK server stopped running";
        m_link->Poll();
    });
    ASSERT_TRUE(clean) << "every attempt had an xrun";

    const size_t expectedTaps[] = {0, 2, 5};
    ASSERT_EQ(taps.size(), std::size(expectedTaps));
    for (size_t i = 0; i < taps.size(); ++i) {
        const MidiMessage& m = timed[expectedTaps[i]];
        EXPECT_EQ(taps[i].note, m.m_bytes[1]) << i;
        EXPECT_EQ(taps[i].velocity, m.m_bytes[2]) << i;
        EXPECT_EQ(taps[i].seconds, m_link->GetMap().OutputSecondsOf(m.m_frame)) << i;
        const double truth = kOrigin + static_cast<int32_t>(m.m_frame - m_base) / double(JackServer::kRate);
        EXPECT_NEAR(taps[i].seconds, truth, 1.0 / JackServer::kRate + 1e-9) << i;
    }
    EXPECT_EQ(startStops, 1);
}

// With no JACK server the link stays closed, says why, and sending to it
// does nothing.
TEST(MidiLinkWithoutServerTest, SaysNoServerIsRunning)
{
    const JackTestLock lock;
    const char* previous = std::getenv("JACK_DEFAULT_SERVER");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("JACK_DEFAULT_SERVER", "drovana-no-such-server", 1);
    MidiLink link([] { return 0.0; });
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(link.GetProblem(), "no JACK server is running");
    EXPECT_FALSE(link.IsOpen());
    IssuedOnset onset;
    onset.m_first = true;
    onset.m_sounds = {{0, 0, 255}};
    link.OnsetIssued(onset);
    link.PlaybackEnded(1.0);
    link.Poll();
    if (previous != nullptr) {
        setenv("JACK_DEFAULT_SERVER", kept.c_str(), 1);
    } else {
        unsetenv("JACK_DEFAULT_SERVER");
    }
}
