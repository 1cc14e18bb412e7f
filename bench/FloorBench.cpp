// SPDX-License-Identifier: MIT
// The toolkit's own floor, for bench/cpu and bench/startup: what wxWidgets
// costs without any of Drovana's work.
//
//   drovana_floor_bench animate W1xH1 W2xH2 ...   windows of these sizes in
//       one frame, each repainted every 35 ms with a trivial paint (a
//       background and one line), until killed
//   drovana_floor_bench startup                   one frame, shown; prints
//       shown_epoch=<seconds> cpu_seconds=<its processor time so far> when
//       it is on the screen and has painted for the first time, and ends
//   drovana_floor_bench startup-controls          the same for a frame holding
//       the controls of Drovana's window, built by the toolkit alone from
//       the program's layouts (menus, sound and control panels, one wheel
//       panel) with the palette's labels and pictures, a window of trivial
//       paint where the wheel is and one where the strip is; timed to the
//       first paint of the wheel's window. None of Drovana's code runs: this
//       is what the toolkit asks for the same window contents.
//
// It links the same toolkit libraries as the program (core, base, xml, xrc),
// so the loader does the same work at start.
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xml/xml.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>
#include <wx/sstream.h>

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

// Drovana's layouts as the toolkit reads them, its own label class read as
// the toolkit's: the floor has none of the program's code.
bool LoadLayout(const wxString& file)
{
    wxFile in(file);
    wxString text;
    if (!in.IsOpened() || !in.ReadAll(&text)) {
        return false;
    }
    text.Replace("wxDVStaticText", "wxStaticText");
    wxStringInputStream stream(text);
    auto* document = new wxXmlDocument;
    if (!document->Load(stream)) {
        delete document;
        return false;
    }
    return wxXmlResource::Get()->LoadDocument(document, file);
}

// The main window's contents, laid out as Drovana lays them out.
wxWindow* BuildControls(wxFrame* frame)
{
    for (const char* file : {"drovana_menubar.xrc", "sound_panel.xrc", "control_panel.xrc", "wheel_panel.xrc"}) {
        if (!LoadLayout(wxString("resource/") + file)) {
            return nullptr;
        }
    }
    wxXmlResource* layouts = wxXmlResource::Get();
    frame->SetMenuBar(layouts->LoadMenuBar(nullptr, "drovana_menubar"));
    auto* sizer = new wxFlexGridSizer(7, 1, 10, 0);
    wxPanel* soundPanel = layouts->LoadPanel(frame, "sound_panel");
    if (auto* sets = dynamic_cast<wxChoice*>(soundPanel->FindWindow("sound_cat_choice"))) {
        for (const char* name : {"Acoustic Kit", "Latin and World", "Electronic", "Add Sound Set\u2026"}) {
            sets->Append(wxString::FromUTF8(name));
        }
        sets->SetSelection(0);
    }
    sizer->Add(soundPanel, 1, wxEXPAND | wxALL, 0);
    wxArrayString pictures;
    wxDir::GetAllFiles("Sounds/acoustic", &pictures, "*.bmp", wxDIR_FILES);
    pictures.Sort();
    pictures.Insert("Sounds/rest.bmp", 0);
    auto* icons = new wxGridSizer(static_cast<int>(pictures.size()), 0, 10);
    auto* labels = new wxGridSizer(static_cast<int>(pictures.size()), 0, 10);
    for (const wxString& picture : pictures) {
        icons->Add(new wxStaticBitmap(frame, wxID_ANY, wxBitmap(wxImage(picture, wxBITMAP_TYPE_BMP))), 1,
                   wxALIGN_CENTRE | wxALL, 0);
        labels->Add(new wxStaticText(frame, wxID_ANY, wxFileName(picture).GetName(), wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_CENTRE), 1, wxALIGN_CENTRE | wxALL, 0);
    }
    sizer->Add(icons, 1, wxEXPAND | wxALL, 0);
    sizer->Add(labels, 1, wxEXPAND | wxALL, 0);
    auto* wheelPanel = layouts->LoadPanel(frame, "wheel_panel");
    auto* wheel = new TrivialWindow(wheelPanel, wxSize(400, 300));
    layouts->AttachUnknownControl("window_draw_placeholder", wheel);
    auto* wheels = new wxGridSizer(1, 0, 10);
    wheels->Add(wheelPanel, 1, wxEXPAND | wxALL, 0);
    sizer->Add(wheels, 1, wxEXPAND | wxALL, 0);
    sizer->Add(new wxStaticText(frame, wxID_ANY, "The wheels line up every beat (0.5 s)", wxDefaultPosition,
                                wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE),
               0, wxEXPAND | wxALL, 0);
    sizer->Add(new TrivialWindow(frame, wxSize(-1, 116)), 0, wxEXPAND | wxALL, 0);
    sizer->Add(layouts->LoadPanel(frame, "control_panel"), 1, wxEXPAND | wxALL, 0);
    sizer->AddGrowableCol(0);
    sizer->AddGrowableRow(3);
    sizer->SetMinSize(800, 600);
    frame->SetSizer(sizer, true);
    sizer->SetSizeHints(frame);
    frame->CentreOnScreen(wxBOTH);
    return wheel;
}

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
        // The window whose first paint ends the run: the frame itself, or
        // with Drovana's controls the wheel's window, which paints last.
        wxWindow* painted = frame;
        if (argc > 1 && argv[1] == "startup-controls") {
            painted = BuildControls(frame);
            if (painted == nullptr) {
                std::fprintf(stderr, "drovana_floor_bench: the layouts in resource/ do not load\n");
                return false;
            }
        }
        painted->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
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
