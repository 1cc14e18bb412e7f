// SPDX-License-Identifier: MIT
// Drovana itself for bench/cpu and bench/startup, through the program's own
// start-up and frame:
//
//   drovana_cpu_bench play      three wheels of 3, 4 and 5 slots, every slot
//                               a sound, 250 ms a beat, playing until killed
//   drovana_cpu_bench idle      the frame shown, nothing playing
//   drovana_cpu_bench startup   prints shown_epoch=<seconds> cpu_seconds=<its
//                               processor time so far> when the frame
//                               is on the screen and its wheel has painted
//                               for the first time, and ends
//
// "ready" is printed once the state to measure is reached, with the sizes
// of the wheel windows and the strip, which the floor program copies.
#include "SlotVolume.h"
#include "StartupSteps.h"
#include "wxDrovanaApp.h"
#include "wxDrawWindow.h"
#include "wxDrovanaFrame.h"
#include "wxSoundPalette.h"
#include "wxStripWindow.h"
#include "wxWheelPanel.h"

#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPollMs = 2;
constexpr int kSettleMs = 500;
constexpr int kWheelSlots[] = {3, 4, 5};
constexpr int kLoops = 100000;

double EpochSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Processor time of the whole process so far, from its start: steadier on a
// shared machine than the wall clock, which waits for whatever else runs.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class CpuApp : public wxDrovanaApp
{
public:
    explicit CpuApp(const char* mode)
        : m_mode(mode)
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
        // The wheel is the frame's largest content and paints last.
        if (!m_frame->GetWheelPanels().empty()) {
            m_frame->GetWheelPanels()[0]->m_drawWindow->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
                if (!m_painted) {
                    StartupSteps::Done("until the first paint");
                }
                m_painted = true;
                event.Skip();
            });
        }
        m_poll.Bind(wxEVT_TIMER, &CpuApp::OnPoll, this);
        m_poll.Start(kPollMs);
        return true;
    }

private:
    void OnPoll(wxTimerEvent&)
    {
        if (!m_frame->IsShownOnScreen()) {
            return;
        }
        if (m_mode == "startup") {
            if (!m_painted) {
                return;
            }
            std::printf("shown_epoch=%.6f cpu_seconds=%.6f\n", EpochSeconds(), ProcessCpuSeconds());
            std::fflush(stdout);
            m_poll.Stop();
            m_frame->Close(true);
            return;
        }
        // Once shown, the bench stays out of the way: one more wake-up.
        m_poll.Stop();
        m_poll.Unbind(wxEVT_TIMER, &CpuApp::OnPoll, this);
        m_poll.Bind(wxEVT_TIMER, &CpuApp::OnSettled, this);
        m_poll.StartOnce(kSettleMs);
    }

    void OnSettled(wxTimerEvent&)
    {
        if (m_mode == "play") {
            FillAndStart();
        }
        std::printf("ready");
        for (wxWheelPanel* panel : m_frame->GetWheelPanels()) {
            const wxSize size = panel->m_drawWindow->GetClientSize();
            std::printf(" %dx%d", size.x, size.y);
        }
        const wxSize strip = m_frame->GetStrip()->GetClientSize();
        std::printf(" %dx%d\n", strip.x, strip.y);
        std::fflush(stdout);
    }

    void FillAndStart()
    {
        m_frame->ProcessCommand(XRCID("option_menu_3_wheel"));
        const int palette = m_frame->GetPalette()->GetCount() - 1;
        int next = 1;
        for (size_t wheel = 0; wheel < m_frame->GetWheelPanels().size(); ++wheel) {
            wxWheelPanel* panel = m_frame->GetWheelPanels()[wheel];
            const int slots = kWheelSlots[wheel];
            wxArrayInt icons;
            wxArrayInt samples;
            for (int slot = 0; slot < slots; ++slot) {
                icons.Add(m_frame->GetPalette()->GetIconIndex(next));
                samples.Add(m_frame->GetPalette()->GetSampleIndex(next));
                next = next % palette + 1;
            }
            // The icons in wheel order, the samples in play order.
            RhythmSession& session = m_frame->GetSession();
            const int index = panel->GetWheelIndex();
            session.SetSlotCount(index, slots);
            for (int step = 0; step < slots; ++step) {
                const int position = ConvertSlotIndex(step, slots);
                session.SetSlot(index, position, {icons[size_t(position)], samples[size_t(step)], kVolumeHigh});
            }
            session.SetLoops(index, kLoops);
        }
        wxWindow* start = m_frame->FindWindow(XRCID("sound_start_button"));
        wxCommandEvent press(wxEVT_BUTTON, XRCID("sound_start_button"));
        press.SetEventObject(start);
        start->GetEventHandler()->ProcessEvent(press);
    }

    wxString m_mode;
    wxDrovanaFrame* m_frame = nullptr;
    wxTimer m_poll;
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "play") != 0 && std::strcmp(mode, "idle") != 0 && std::strcmp(mode, "startup") != 0) {
        std::fprintf(stderr, "usage: drovana_cpu_bench play|idle|startup\n");
        return 2;
    }
    wxApp::SetInstance(new CpuApp(mode));
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    return wxEntry(wxArgc, wxArgv);
}
