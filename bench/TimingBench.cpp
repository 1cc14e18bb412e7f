// SPDX-License-Identifier: MIT
// Plays a real rhythm through the program's own start-up, frame and sound
// system, then measures where its beats landed in the audio output.
//
// Run it through bench/timing, which sets up SDL's disk driver and a display.
// The rhythm: three wheels of 3, 4 and 5 slots, every slot a sound, 250 ms a
// beat, loops for 60 s. With arguments "<turn beats> <beat ms>" every wheel
// plays its slots in that many beats (true polyrhythm: 3, 4 and 5 in 4) at
// that tempo. A third argument "<new beat ms>" changes the tempo halfway
// through the play, as the tempo slider does; "trainer" instead runs the
// tempo trainer from that tempo by 4 BPM every 2 cycles up to 80 BPM. Output:
// key=value lines, read by bench/timing.
#include "BeatClock.h"
#include "Mixer.h"
#include "SampleData.h"
#include "SlotVolume.h"
#include "SoundSystem.h"
#include "SystemHolder.h"
#include "WheelSchedule.h"
#include "wxDrovanaApp.h"
#include "wxDrovanaFrame.h"
#include "wxSoundPalette.h"
#include "wxWheelPanel.h"

#include <sndfile.h>
#include <sys/resource.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPlaySeconds = 60.0;
// The widest search for an onset either side of its ideal frame.
constexpr long kMaxSearchFrames = 5512;
constexpr int kWheelSlots[] = {3, 4, 5};
// Frames of each beat compared against the sounds that start on it.
constexpr int kMatchFrames = 512;
// How often the bench looks at the program: finely until the window shows,
// then rarely.
constexpr int kFastPollMs = 2;
constexpr int kSlowPollMs = 250;
// The trainer's row: cycles of 4 beats, 4 BPM faster every 2, up to 80 BPM
// (hundredths of a BPM).
constexpr int kCycleBeats = 4;
constexpr int kEvery = 2;
constexpr int kStep = 400;
constexpr int kTo = 8000;

double EpochSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec * 1e-6;
}

// One wheel's sound starting on a frame (counted from the first onset).
struct WheelOnset
{
    long frame;
    size_t wheel;
    int sample;
};

// The left channel of the rhythm as the mixer renders it offline, frame 0 at
// the first onset: each wheel cuts its previous sound where its next one
// starts, so the fading tails the device plays are in the template too.
std::vector<float> ExpectedLeft(const std::vector<WheelOnset>& onsets, size_t wheels, long length,
                                const std::map<int, std::shared_ptr<const SampleData>>& samples)
{
    Mixer mixer;
    std::vector<MixCommand> commands;
    std::vector<uint32_t> generations(wheels * 2, 0);
    std::vector<int> turn(wheels, 0);
    for (const WheelOnset& onset : onsets) {
        const int voice = int(onset.wheel * 2) + turn[onset.wheel] % 2;
        const int previous = int(onset.wheel * 2) + (turn[onset.wheel] + 1) % 2;
        ++turn[onset.wheel];
        MixCommand stop;
        stop.kind = MixCommand::Kind::Stop;
        stop.frame = onset.frame;
        stop.voice = previous;
        stop.generation = generations[size_t(previous)];
        commands.push_back(stop);
        MixCommand play;
        play.kind = MixCommand::Kind::Play;
        play.frame = onset.frame;
        play.voice = voice;
        play.generation = ++generations[size_t(voice)];
        play.volume = Mixer::kMaxVolume;
        play.sample = samples.at(onset.sample);
        commands.push_back(play);
    }
    mixer.Queue(commands);
    constexpr int kBlock = 1024;
    std::vector<int16_t> buffer(size_t(kBlock) * Mixer::kChannels);
    std::vector<float> left;
    left.reserve(size_t(length + kBlock));
    while (long(left.size()) < length) {
        mixer.Render(buffer.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            left.push_back(buffer[size_t(i) * Mixer::kChannels] / 32768.0f);
        }
    }
    return left;
}

// The sample file of a sample index, found through the frame's catalogue.
wxString SampleFile(wxDrovanaFrame* frame, int sampleIndex)
{
    for (const SoundSet& set : frame->GetSetChooser().GetSets()) {
        for (const Sound& sound : set.m_sounds) {
            if (sound.m_sampleIndex == sampleIndex) {
                return sound.m_sampleFile;
            }
        }
    }
    return wxString();
}

// One moment at which one or more wheels sound: frames from the first onset,
// exactly rounded, and the samples that start on it.
struct Onset
{
    long frame;
    std::vector<int> samples;
};

class TimingApp : public wxDrovanaApp
{
public:
    TimingApp(int turnBeats, const Tempo& tempo, int changeMs, bool trainer)
        : m_turnBeats(turnBeats)
        , m_tempo(tempo)
        , m_tempoMs(tempo.GetMilliseconds())
        , m_changeMs(changeMs)
        , m_trainer(trainer)
    {
    }

    bool OnInit() override
    {
        if (!wxDrovanaApp::OnInit()) {
            return false;
        }
        m_frame = wxDynamicCast(GetTopWindow(), wxDrovanaFrame);
        if (m_frame == nullptr) {
            return false;
        }
        m_poll.Bind(wxEVT_TIMER, &TimingApp::OnPoll, this);
        m_poll.Start(kFastPollMs);
        return true;
    }

private:
    void OnPoll(wxTimerEvent&)
    {
        if (m_state == State::WaitShown) {
            if (m_frame->IsShownOnScreen()) {
                std::printf("shown_epoch=%.6f\n", EpochSeconds());
                // From here on the bench wakes rarely, not to weigh on the
                // CPU figure of the program it measures.
                m_poll.Start(kSlowPollMs);
                m_state = State::Settle;
                m_settleUntil = EpochSeconds() + 0.5;
            }
        } else if (m_state == State::Settle) {
            if (EpochSeconds() >= m_settleUntil) {
                FillAndStart();
            }
        } else if (m_state == State::Playing) {
            if (m_changeMs > 0 && !m_changed && EpochSeconds() - m_wallAtStart >= kPlaySeconds / 2) {
                ChangeTempo();
            }
            if (!m_frame->GetTransport().IsPlaying()) {
                const double cpu = CpuSeconds() - m_cpuAtStart;
                const double wall = EpochSeconds() - m_wallAtStart;
                std::printf("play_wall_s=%.3f\nplay_cpu_s=%.3f\n", wall, cpu);
                m_state = State::Tail;
                m_settleUntil = EpochSeconds() + 0.8;
            }
        } else if (m_state == State::Tail && EpochSeconds() >= m_settleUntil) {
            m_poll.Stop();
            Analyse();
            std::fflush(stdout);
            m_frame->Close(true);
        }
    }

    void FillAndStart()
    {
        m_frame->ProcessCommand(XRCID("option_menu_3_wheel"));
        m_frame->GetSession().SetTempo(m_tempo);
        const int palette = m_frame->GetPalette()->GetCount() - 1;
        const int beats = int(kPlaySeconds * 1000 / m_tempoMs);
        int next = 1;
        for (size_t wheel = 0; wheel < m_frame->GetWheelPanels().size(); ++wheel) {
            wxWheelPanel* panel = m_frame->GetWheelPanels()[wheel];
            const int slots = kWheelSlots[wheel];
            // Palette position of every wheel slot, the sounds taken in turn.
            std::vector<int> positions;
            for (int slot = 0; slot < slots; ++slot) {
                positions.push_back(next);
                next = next % palette + 1;
            }
            wxArrayInt icons;
            for (int position : positions) {
                icons.Add(m_frame->GetPalette()->GetIconIndex(position));
            }
            // Sounds go in play order: step k sounds wheel slot (n - k) mod n.
            wxArrayInt samples;
            for (int step = 0; step < slots; ++step) {
                samples.Add(m_frame->GetPalette()->GetSampleIndex(positions[size_t((slots - step) % slots)]));
            }
            RhythmSession& session = m_frame->GetSession();
            const int index = panel->GetWheelIndex();
            session.SetSlotCount(index, slots);
            for (int step = 0; step < slots; ++step) {
                const int position = ConvertSlotIndex(step, slots);
                session.SetSlot(index, position, {icons[size_t(position)], samples[size_t(step)], kVolumeHigh});
            }
            const int turn = m_turnBeats > 0 ? m_turnBeats : slots;
            session.SetTurnBeats(index, m_turnBeats > 0 ? m_turnBeats : kTurnFollowsSlots);
            session.SetLoops(index, beats / turn);
            m_wheels.push_back({slots, turn, long(beats / turn) * slots, samples});
        }
        if (m_trainer) {
            ExpectTrainerOnsets();
        } else {
            // Every onset of every wheel, in its own exact rounding.
            ExpectOnsets([this](const Wheel& wheel, long step) {
            if (!m_tempo.IsBpm()) {
                return long(WheelSchedule(wheel.slots, wheel.turn).OnsetFrame(0, step, m_tempoMs, kRate));
            }
            // s·T/N beats of 60/BPM s: s·T·6000·rate / (N·hundredths of a
            // BPM), rounded half up, worked out here apart from the program.
            const int64_t num = int64_t(step) * wheel.turn * 6000 * kRate;
            const int64_t den = int64_t(wheel.slots) * m_tempo.GetHundredthsBpm();
            return long((2 * num + den) / (2 * den));
            });
        }

        m_startOutputFrame = long(GetSoundSystemHolder()->m_instance->GetOutputTime() * kRate);
        m_cpuAtStart = CpuSeconds();
        m_wallAtStart = EpochSeconds();
        wxWindow* start = m_frame->FindWindow(XRCID("sound_start_button"));
        wxCommandEvent press(wxEVT_BUTTON, XRCID("sound_start_button"));
        press.SetEventObject(start);
        start->GetEventHandler()->ProcessEvent(press);
        m_state = State::Playing;
    }

    // One wheel of the rhythm: N slots in T beats, its steps and its sounds in
    // play order.
    struct Wheel
    {
        int slots;
        int turn;
        long steps;
        wxArrayInt samples;
    };

    template <typename FrameOfStep> void ExpectOnsets(FrameOfStep frameOfStep)
    {
        m_onsets.clear();
        m_wheelOnsets.clear();
        for (size_t w = 0; w < m_wheels.size(); ++w) {
            const Wheel& wheel = m_wheels[w];
            for (long step = 0; step < wheel.steps; ++step) {
                const long frame = frameOfStep(wheel, step);
                const int sample = wheel.samples[size_t(step % wheel.slots)];
                m_onsets[frame].push_back(sample);
                m_wheelOnsets.push_back({frame, w, sample});
            }
        }
    }

    // The trainer from the rhythm's tempo, 4 BPM faster every 2 cycles (a
    // cycle: the 4 beats in which the wheels line up), holding at 80 BPM.
    // Each onset at beat b of cycle k = floor(b / 4) lands on the sum of the
    // cycles before it, each 4 beats at its own tempo, plus b − 4k beats at
    // cycle k's: worked out here as one fraction over the common multiple
    // of the tempos, rounded once, apart from the program's arithmetic.
    void ExpectTrainerOnsets()
    {
        RhythmSession& session = m_frame->GetSession();
        session.SetTrainer(true, m_tempo, Tempo::FromHundredthsBpm(kTo), Tempo::FromHundredthsBpm(kStep), kEvery);
        const auto tempoOf = [this](long cycle) {
            return std::min(m_tempo.GetHundredthsBpm() + int(cycle / kEvery) * kStep, kTo);
        };
        int64_t common = 1;
        for (int h = m_tempo.GetHundredthsBpm(); h <= kTo; h += kStep) {
            common = std::lcm(common, int64_t(h));
        }
        ExpectOnsets([&](const Wheel& wheel, long step) {
            // Beat s·T/N = whole cycles k and (s·T − k·C·N)/N beats.
            const long cycle = long(int64_t(step) * wheel.turn / (int64_t(kCycleBeats) * wheel.slots));
            __extension__ __int128 num = 0;
            for (long k = 0; k < cycle; ++k) {
                num += __int128(kCycleBeats) * wheel.slots * (common / tempoOf(k));
            }
            num += (__int128(step) * wheel.turn - __int128(cycle) * kCycleBeats * wheel.slots) *
                   (common / tempoOf(cycle));
            // A beat at h hundredths of a BPM lasts 6000/h s, so num/(N·common)
            // counts seconds over 6000: frames are num·6000·rate/(N·common).
            num *= 6000 * kRate;
            const __int128 den = __int128(wheel.slots) * common;
            return long((2 * num + den) / (2 * den));
        });
    }

    // Moves the slider's tempo mid-play. The onset not yet issued keeps its
    // frame F on the old grid; every later step s, at beat s·T/N, must land
    // on F + the exactly rounded frames of (s·T/N − B) new beats, B being that
    // onset's beat. Worked out here from the wheels' steps, independently of
    // the program's clock arithmetic.
    void ChangeTempo()
    {
        m_changed = true;
        const BeatClock& clock = m_frame->GetTransport().GetClock();
        const long changeFrame = long(clock.GetNextFrame() - clock.GetStartFrame());
        std::vector<long> nextSteps;
        long beatNum = -1;
        long beatDen = 1;
        for (size_t w = 0; w < m_wheels.size(); ++w) {
            const long step = long(clock.GetNextStep(int(w)));
            nextSteps.push_back(step);
            const long num = step * m_wheels[w].turn;
            const long den = m_wheels[w].slots;
            if (beatNum < 0 || num * beatDen < beatNum * den) {
                beatNum = num;
                beatDen = den;
            }
        }
        const int oldMs = m_tempoMs;
        const int newMs = m_changeMs;
        ExpectOnsets([&](const Wheel& wheel, long step) {
            const size_t w = size_t(&wheel - m_wheels.data());
            if (step < nextSteps[w]) {
                return long(WheelSchedule(wheel.slots, wheel.turn).OnsetFrame(0, step, oldMs, kRate));
            }
            // (s·T/N − B) · newMs · rate / 1000, rounded half up, in integers.
            const int64_t num =
                (int64_t(step) * wheel.turn * beatDen - int64_t(beatNum) * wheel.slots) * newMs * kRate;
            const int64_t den = int64_t(wheel.slots) * beatDen * 1000;
            return changeFrame + long((2 * num + den) / (2 * den));
        });
        std::printf("change_frame=%ld\nchange_beat=%ld/%ld\n", changeFrame, beatNum, beatDen);
        m_frame->GetSession().SetTempo(newMs);
    }

    // Finds every onset in the disk driver's output by matching the start of
    // the mixer's own offline render at that onset (the sounds that begin on
    // it and the fading tails of those they cut), frame by frame, within half the
    // distance to its neighbours (at most kMaxSearchFrames) of its ideal
    // frame: the first onset found plus the exactly rounded distance.
    void Analyse()
    {
        const char* path = std::getenv("SDL_DISKAUDIOFILE");
        std::ifstream in(path ? path : "", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const long frames = long(bytes.size() / 4);
        std::vector<float> left(static_cast<size_t>(frames));
        for (long i = 0; i < frames; ++i) {
            int16_t value;
            std::memcpy(&value, bytes.data() + i * 4, 2);
            left[size_t(i)] = value / 32768.0f;
        }
        std::map<int, std::shared_ptr<const SampleData>> samples;
        for (const WheelOnset& onset : m_wheelOnsets) {
            if (samples.count(onset.sample) == 0) {
                SampleData::LoadError error;
                auto sample = SampleData::Load(SampleFile(m_frame, onset.sample).utf8_string(), kRate, error);
                samples[onset.sample] = sample ? sample : std::make_shared<SampleData>(std::vector<int16_t>(2, 0));
            }
        }
        std::sort(m_wheelOnsets.begin(), m_wheelOnsets.end(),
                  [](const WheelOnset& a, const WheelOnset& b) { return a.frame < b.frame; });
        const long lastFrame = m_wheelOnsets.empty() ? 0 : m_wheelOnsets.back().frame;
        const std::vector<float> expectedLeft =
            ExpectedLeft(m_wheelOnsets, m_frame->GetWheelPanels().size(), lastFrame + kMatchFrames, samples);

        std::vector<Onset> expected;
        for (const auto& entry : m_onsets) {
            expected.push_back({entry.first, entry.second});
        }
        std::vector<long> found;
        std::vector<long> ideal;
        double worstMatch = 1.0;
        long first = -1;
        for (size_t n = 0; n < expected.size(); ++n) {
            const auto at = expectedLeft.begin() + expected[n].frame;
            const std::vector<float> mix(at, at + kMatchFrames);
            double mixEnergy = 0;
            for (float v : mix) {
                mixEnergy += double(v) * v;
            }
            long reach = kMaxSearchFrames;
            if (n > 0) {
                reach = std::min(reach, (expected[n].frame - expected[n - 1].frame) / 2);
            }
            if (n + 1 < expected.size()) {
                reach = std::min(reach, (expected[n + 1].frame - expected[n].frame) / 2);
            }
            long from;
            long to;
            if (first < 0) {
                // The first onset: the first sound after Start was pressed.
                from = m_startOutputFrame;
                while (from < frames && left[size_t(from)] == 0.0f) {
                    ++from;
                }
                to = from + reach;
                from -= reach;
            } else {
                from = first + expected[n].frame - reach;
                to = first + expected[n].frame + reach;
            }
            to = std::min(to, frames - kMatchFrames);
            double best = -2;
            long bestAt = -1;
            for (long at = std::max(0L, from); at < to; ++at) {
                double dot = 0;
                double energy = 0;
                for (int i = 0; i < kMatchFrames; ++i) {
                    const double v = left[size_t(at + i)];
                    dot += v * mix[size_t(i)];
                    energy += v * v;
                }
                const double score = energy > 0 ? dot / std::sqrt(energy * mixEnergy) : -1;
                if (score > best) {
                    best = score;
                    bestAt = at;
                }
            }
            if (bestAt < 0) {
                break;
            }
            if (first < 0) {
                first = bestAt;
            }
            worstMatch = std::min(worstMatch, best);
            found.push_back(bestAt);
            ideal.push_back(first + expected[n].frame);
        }

        std::printf("beats_expected=%zu\nonsets_found=%zu\nworst_match=%.6f\n", expected.size(), found.size(),
                    worstMatch);
        std::printf("onsets=");
        for (size_t i = 0; i < found.size(); ++i) {
            std::printf("%s%ld", i ? "," : "", found[i]);
        }
        std::printf("\nideal=");
        for (size_t i = 0; i < ideal.size(); ++i) {
            std::printf("%s%ld", i ? "," : "", ideal[i]);
        }
        std::printf("\n");
    }

    enum class State { WaitShown, Settle, Playing, Tail };
    State m_state = State::WaitShown;
    wxDrovanaFrame* m_frame = nullptr;
    wxTimer m_poll;
    double m_settleUntil = 0;
    double m_cpuAtStart = 0;
    double m_wallAtStart = 0;
    long m_startOutputFrame = 0;
    int m_turnBeats = kTurnFollowsSlots;
    Tempo m_tempo;
    int m_tempoMs = kDefaultTempoMs;
    int m_changeMs = 0;
    bool m_changed = false;
    bool m_trainer = false;
    std::vector<Wheel> m_wheels;
    // Frame from the first onset -> samples starting there.
    std::map<long, std::vector<int>> m_onsets;
    // The same onsets, one per wheel, for the offline render.
    std::vector<WheelOnset> m_wheelOnsets;
};

} // namespace

int main(int argc, char** argv)
{
    std::printf("main_epoch=%.6f\n", EpochSeconds());
    int turnBeats = kTurnFollowsSlots;
    Tempo tempo = Tempo::FromMilliseconds(kDefaultTempoMs);
    int changeMs = 0;
    bool trainer = false;
    if (argc >= 3) {
        turnBeats = std::atoi(argv[1]);
        // "333" is a beat of 333 ms, "37.5bpm" a tempo in BPM.
        const std::string text = argv[2];
        const std::size_t bpm = text.find("bpm");
        if (bpm == std::string::npos) {
            tempo = Tempo::FromMilliseconds(std::atoi(argv[2]));
        } else if (!Tempo::ParseBpm(text.substr(0, bpm), tempo)) {
            std::fprintf(stderr, "not a tempo: %s\n", argv[2]);
            return 2;
        }
    }
    if (argc >= 4) {
        trainer = std::string(argv[3]) == "trainer";
        changeMs = trainer ? 0 : std::atoi(argv[3]);
    }
    wxApp::SetInstance(new TimingApp(turnBeats, tempo, changeMs, trainer));
    // The toolkit is given none of our arguments.
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}
