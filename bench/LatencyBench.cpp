// SPDX-License-Identifier: MIT
// Measures, through the program's own start-up and frame, how long a palette
// press waits before its sound leaves the mixer, at the buffer size the
// settings name (bench/latency writes them).
//
// For every press: the moment the palette icon's press handler is entered,
// the output frame the sound was placed on, and the moment the buffer
// holding that frame was rendered (handed to SDL). The latency in frames is
// the wait until that buffer, counted at the pace the output actually
// consumed frames, plus the frame's place inside its buffer. The disk
// driver's recording confirms that every sound starts on the frame the
// engine placed it on. Output: key=value lines, read by bench/latency.
#include "AudioEngine.h"
#include "EngineSoundSystem.h"
#include "SystemHolder.h"
#include "wxDVStaticBitmap.h"
#include "wxDrovanaApp.h"
#include "wxDrovanaFrame.h"
#include "wxSoundPalette.h"

#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPresses = 60;
// Between presses: the sound's own length and this, plus a changing part so
// that the presses fall at every point of a buffer.
constexpr int kGapMs = 60;
constexpr int kJitterMs = 31;
// A sound in the recording starts after at least this many silent frames.
constexpr long kSilenceFrames = 200;

struct Press
{
    Clock::time_point pressed;
    Clock::time_point rendered;
    int64_t frame = 0;       // where the engine placed the sound
    int64_t bufferStart = 0; // first frame of the buffer holding it
};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

// Notes every buffer the output renders (its end frame and the moment the
// engine rendered it), from a thread of its own that looks far more often
// than buffers come, so that the moment a press's buffer left the mixer is
// known whatever the press handler does meanwhile.
class RenderLog
{
public:
    void Start()
    {
        m_thread = std::thread([this] { Run(); });
    }

    ~RenderLog()
    {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // The buffer of `buffer` frames holding frame, when seen whole: when it
    // was rendered and its first frame.
    bool Find(int64_t frame, int buffer, Clock::time_point& at, int64_t& start)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (size_t i = 1; i < m_log.size(); ++i) {
            const AudioEngine::RenderClock& seen = m_log[i];
            if (seen.frames > frame && seen.frames - buffer <= frame && m_log[i - 1].frames == seen.frames - buffer) {
                at = seen.at;
                start = seen.frames - buffer;
                return true;
            }
        }
        return false;
    }

    // True when frame has been rendered (whether its buffer was seen or not).
    bool Past(int64_t frame)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return !m_log.empty() && m_log.back().frames > frame;
    }

private:
    void Run()
    {
        int64_t last = -1;
        while (!m_stop) {
            const AudioEngine::RenderClock now = AudioEngine::Default().GetRenderClock();
            if (now.frames != last) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_log.push_back(now);
                last = now.frames;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    std::mutex m_lock;
    std::vector<AudioEngine::RenderClock> m_log;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class LatencyApp : public wxDrovanaApp
{
public:
    bool OnInit() override
    {
        if (!wxDrovanaApp::OnInit()) {
            return false;
        }
        m_frame = wxDynamicCast(GetTopWindow(), wxDrovanaFrame);
        if (m_frame == nullptr) {
            return false;
        }
        ChooseShortestSound();
        m_renders.Start();
        m_timer.Bind(wxEVT_TIMER, &LatencyApp::OnTimer, this);
        m_timer.StartOnce(500);
        return true;
    }

private:
    // The palette position of the shortest sound of the set shown, so that
    // the presses' sounds never overlap in the recording.
    void ChooseShortestSound()
    {
        auto* sounds = dynamic_cast<EngineSoundSystem*>(GetSoundSystemHolder()->m_instance);
        size_t shortest = 0;
        for (int position = 1; position < m_frame->GetPalette()->GetCount(); ++position) {
            const int sample = m_frame->GetPalette()->GetSampleIndex(position);
            // Decoded now if the frame has not come to it yet.
            if (sounds == nullptr || sample < 0 || size_t(sample) >= sounds->m_samples.size() ||
                !sounds->m_samples[size_t(sample)].Decode()) {
                continue;
            }
            const size_t frames = sounds->m_samples[size_t(sample)].m_handle->FrameCount();
            if (m_position < 0 || frames < shortest) {
                m_position = position;
                shortest = frames;
            }
        }
        m_soundMs = int(1000.0 * double(shortest) / AudioEngine::Default().GetRate()) + 1;
    }

    void OnTimer(wxTimerEvent&)
    {
        if (m_position < 0 || int(m_presses.size() + m_skipped) >= kPresses) {
            Analyse();
            std::fflush(stdout);
            m_frame->Close(true);
            return;
        }
        PressOnce();
        m_timer.StartOnce(m_soundMs + kGapMs + int((m_presses.size() * 13) % kJitterMs));
    }

    void PressOnce()
    {
        AudioEngine& engine = AudioEngine::Default();
        wxDVStaticBitmap* icon = m_frame->GetPalette()->GetIcon(m_position);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(icon);
        down.SetId(icon->GetId());
        down.SetPosition(wxPoint(icon->GetSize().x / 2, icon->GetSize().y / 2));

        const int64_t lastPlay = engine.GetLastPlayFrame();
        const Clock::time_point pressed = Clock::now();
        icon->GetEventHandler()->ProcessEvent(down);
        m_handlerMs.push_back(Seconds(Clock::now() - pressed) * 1000.0);
        // The press starts a drag; let go outside the wheels.
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(m_frame);
        up.SetPosition(wxPoint(0, 0));
        m_frame->GetEventHandler()->ProcessEvent(up);

        const int64_t frame = engine.GetLastPlayFrame();
        if (frame == lastPlay) {
            ++m_skipped;
            return;
        }
        Press press;
        press.pressed = pressed;
        press.frame = frame;
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(2);
        while (!m_renders.Find(frame, engine.GetBufferFrames(), press.rendered, press.bufferStart)) {
            // Not rendered yet, or its buffer went by unseen.
            if (m_renders.Past(frame) || Clock::now() > giveUp) {
                ++m_skipped;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        m_presses.push_back(press);
    }

    // Sound starts in the disk driver's recording: a non-zero frame after
    // kSilenceFrames of silence.
    static std::vector<long> RecordedOnsets()
    {
        const char* path = std::getenv("SDL_DISKAUDIOFILE");
        std::ifstream in(path ? path : "", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<long> onsets;
        long silence = kSilenceFrames;
        for (size_t frame = 0; frame * 4 + 4 <= bytes.size(); ++frame) {
            int16_t left;
            int16_t right;
            std::memcpy(&left, bytes.data() + frame * 4, 2);
            std::memcpy(&right, bytes.data() + frame * 4 + 2, 2);
            if (left == 0 && right == 0) {
                ++silence;
                continue;
            }
            if (silence >= kSilenceFrames) {
                onsets.push_back(long(frame));
            }
            silence = 0;
        }
        return onsets;
    }

    void Analyse()
    {
        AudioEngine& engine = AudioEngine::Default();
        const AudioEngine::RenderClock end = engine.GetRenderClock();
        std::printf("driver=%s\nbuffer=%d\nrate=%d\npresses=%zu\nskipped=%d\n", AudioEngine::DriverName().c_str(),
                    engine.GetBufferFrames(), engine.GetRate(), m_presses.size(), m_skipped);
        if (m_presses.size() < 2) {
            return;
        }
        // The frames the output consumed per second while the presses ran.
        const double pace = double(end.frames - m_presses.front().bufferStart - engine.GetBufferFrames()) /
                            Seconds(end.at - m_presses.front().rendered);
        std::vector<double> wait;
        std::vector<double> total;
        for (const Press& press : m_presses) {
            const double waited = Seconds(press.rendered - press.pressed) * pace;
            wait.push_back(waited);
            total.push_back(waited + double(press.frame - press.bufferStart));
        }
        std::printf("pace=%.1f\n", pace);
        std::printf("wait_median=%.1f\nwait_max=%.1f\n", Percentile(wait, 0.5), Percentile(wait, 1.0));
        std::printf("total_min=%.1f\ntotal_median=%.1f\ntotal_p95=%.1f\ntotal_max=%.1f\n", Percentile(total, 0.0),
                    Percentile(total, 0.5), Percentile(total, 0.95), Percentile(total, 1.0));
        std::vector<double> place;
        for (const Press& press : m_presses) {
            place.push_back(double(press.frame - press.bufferStart));
        }
        std::printf("place_min=%.0f\nplace_max=%.0f\n", Percentile(place, 0.0), Percentile(place, 1.0));
        std::printf("handler_ms_median=%.1f\n", Percentile(m_handlerMs, 0.5));

        // The recording starts before the engine's frame 0 by the silence
        // the driver wrote while the device was starting: one fixed offset.
        const std::vector<long> onsets = RecordedOnsets();
        int confirmed = 0;
        if (!onsets.empty()) {
            const long offset = onsets.front() - long(m_presses.front().frame);
            for (const Press& press : m_presses) {
                confirmed += std::count(onsets.begin(), onsets.end(), long(press.frame) + offset) > 0 ? 1 : 0;
            }
        }
        std::printf("onsets_recorded=%zu\nonsets_on_their_frame=%d\n", onsets.size(), confirmed);
    }

    wxDrovanaFrame* m_frame = nullptr;
    wxTimer m_timer;
    int m_position = -1;
    int m_soundMs = 0;
    int m_skipped = 0;
    std::vector<Press> m_presses;
    std::vector<double> m_handlerMs;
    RenderLog m_renders;
};

} // namespace

int main(int, char** argv)
{
    wxApp::SetInstance(new LatencyApp);
    // The toolkit is given none of our arguments.
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}
