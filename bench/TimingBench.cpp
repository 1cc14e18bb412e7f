// Plays a real rhythm through the program's own start-up, frame and sound
// system, then measures where its beats landed in the audio output.
//
// Run it through bench/timing, which sets up SDL's disk driver and a display.
// The rhythm: three wheels of 3, 4 and 5 slots, every slot a sound, 250 ms a
// beat, loops for 60 s. With arguments "<turn beats> <beat ms>" every wheel
// plays its slots in that many beats (true polyrhythm: 3, 4 and 5 in 4) at
// that tempo. Output: key=value lines, read by bench/timing.
#include "SoundSystem.h"
#include "SystemHolder.h"
#include "WheelSchedule.h"
#include "wxDrovanaApp.h"
#include "wxDrovanaFrame.h"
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

std::vector<float> LoadMono(const wxString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.utf8_str(), SFM_READ, &info);
    std::vector<float> mono;
    if (file == nullptr) {
        return mono;
    }
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    mono.resize(size_t(info.frames));
    for (sf_count_t i = 0; i < info.frames; ++i) {
        mono[size_t(i)] = frames[size_t(i) * size_t(info.channels)];
    }
    return mono;
}

// The sample file of a sample index, found through the frame's catalogue.
wxString SampleFile(wxDrovanaFrame* frame, int sampleIndex)
{
    for (const SoundSet& set : frame->m_soundSets) {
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
    TimingApp(int turnBeats, int tempoMs)
        : m_turnBeats(turnBeats)
        , m_tempoMs(tempoMs)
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
            if (!m_frame->m_transport.IsPlaying()) {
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
        m_frame->SetTempo(m_tempoMs);
        const int palette = int(m_frame->m_paletteIcons.size()) - 1;
        const int beats = int(kPlaySeconds * 1000 / m_tempoMs);
        int next = 1;
        for (size_t wheel = 0; wheel < m_frame->m_wheelPanels.size(); ++wheel) {
            wxWheelPanel* panel = m_frame->m_wheelPanels[wheel];
            const int slots = kWheelSlots[wheel];
            // Palette position of every wheel slot, the sounds taken in turn.
            std::vector<int> positions;
            for (int slot = 0; slot < slots; ++slot) {
                positions.push_back(next);
                next = next % palette + 1;
            }
            wxArrayInt icons;
            for (int position : positions) {
                icons.Add(m_frame->GetPaletteIconIndex(position));
            }
            // Sounds go in play order: step k sounds wheel slot (n - k) mod n.
            wxArrayInt samples;
            for (int step = 0; step < slots; ++step) {
                samples.Add(m_frame->GetPaletteSampleIndex(positions[size_t((slots - step) % slots)]));
            }
            panel->SetSlotCount(slots);
            panel->SetSlotIcons(icons);
            panel->SetSlotSounds(samples);
            const int turn = m_turnBeats > 0 ? m_turnBeats : slots;
            panel->SetTurnBeats(m_turnBeats > 0 ? m_turnBeats : kTurnFollowsSlots);
            panel->SetLoopCount(beats / turn);
            // Every onset of this wheel, in its own exact rounding.
            const WheelSchedule schedule(slots, turn);
            for (long step = 0; step < long(beats / turn) * slots; ++step) {
                const long frame = long(schedule.OnsetFrame(0, step, m_tempoMs, kRate));
                m_onsets[frame].push_back(samples[size_t(step % slots)]);
            }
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

    // Finds every onset in the disk driver's output by matching the start of
    // the mix of the sounds that begin on it, frame by frame, within half the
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
        std::map<int, std::vector<float>> samples;
        auto sample = [&](int index) -> const std::vector<float>& {
            auto found = samples.find(index);
            if (found == samples.end()) {
                found = samples.emplace(index, LoadMono(SampleFile(m_frame, index))).first;
            }
            return found->second;
        };

        std::vector<Onset> expected;
        for (const auto& entry : m_onsets) {
            expected.push_back({entry.first, entry.second});
        }
        std::vector<long> found;
        std::vector<long> ideal;
        double worstMatch = 1.0;
        long first = -1;
        for (size_t n = 0; n < expected.size(); ++n) {
            std::vector<float> mix(kMatchFrames, 0.0f);
            for (int index : expected[n].samples) {
                const auto& data = sample(index);
                for (size_t i = 0; i < mix.size() && i < data.size(); ++i) {
                    mix[i] += data[i];
                }
            }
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
    int m_tempoMs = kDefaultTempoMs;
    // Frame from the first onset -> samples starting there.
    std::map<long, std::vector<int>> m_onsets;
};

} // namespace

int main(int argc, char** argv)
{
    std::printf("main_epoch=%.6f\n", EpochSeconds());
    int turnBeats = kTurnFollowsSlots;
    int tempoMs = kDefaultTempoMs;
    if (argc >= 3) {
        turnBeats = std::atoi(argv[1]);
        tempoMs = std::atoi(argv[2]);
    }
    wxApp::SetInstance(new TimingApp(turnBeats, tempoMs));
    // The toolkit is given none of our arguments.
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}
