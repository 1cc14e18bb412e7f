// The toolkit's own floor, for bench/cpu and bench/startup: what wxWidgets
// costs without any of Drovana's work.
//
//   drovana_floor_bench animate W1xH1 W2xH2 ...   windows of these sizes in
//       one frame, each repainted every 35 ms with a trivial paint (a
//       background and one line), until killed
//   drovana_floor_bench startup                   one frame, shown; prints
//       shown_epoch=<seconds> cpu_seconds=<its processor time so far> when
//       it is on the screen and has painted for the first time, and ends
//
// It links the same toolkit libraries as the program (core, base, xml, xrc),
// so the loader does the same work at start.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPeriodMs = 35;
constexpr int kPollMs = 2;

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

class TrivialWindow : public wxWindow
{
public:
    TrivialWindow(wxWindow* parent, const wxSize& size)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, size)
    {
        SetMinSize(size);
        SetBackgroundColour(wxColour(68, 68, 68));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetPen(*wxCYAN_PEN);
            ++m_paints;
            const wxSize s = GetClientSize();
            dc.DrawLine(0, m_paints % s.y, s.x, m_paints % s.y);
        });
    }

private:
    int m_paints = 0;
};

class FloorApp : public wxApp
{
public:
    bool OnInit() override
    {
        // The same resource system as the program, so its library is used.
        wxXmlResource::Get()->InitAllHandlers();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "floor");
        if (argc > 1 && argv[1] == "animate") {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            for (int i = 2; i < argc; ++i) {
                int w = 0;
                int h = 0;
                if (std::sscanf(argv[i].utf8_str(), "%dx%d", &w, &h) == 2) {
                    m_windows.push_back(new TrivialWindow(frame, wxSize(w, h)));
                    sizer->Add(m_windows.back());
                }
            }
            frame->SetSizerAndFit(sizer);
            m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                for (wxWindow* window : m_windows) {
                    window->Refresh(false);
                }
            });
            m_timer.Start(kPeriodMs);
            frame->Show();
            std::printf("ready\n");
            std::fflush(stdout);
            return true;
        }
        frame->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            m_painted = true;
            event.Skip();
        });
        frame->Show();
        m_frame = frame;
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_frame->IsShownOnScreen() && m_painted) {
                std::printf("shown_epoch=%.6f cpu_seconds=%.6f\n", EpochSeconds(), ProcessCpuSeconds());
                std::fflush(stdout);
                m_timer.Stop();
                m_frame->Close(true);
            }
        });
        m_timer.Start(kPollMs);
        return true;
    }

private:
    std::vector<wxWindow*> m_windows;
    wxFrame* m_frame = nullptr;
    wxTimer m_timer;
    bool m_painted = false;
};

} // namespace

wxIMPLEMENT_APP(FloorApp);
