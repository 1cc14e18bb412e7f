// SPDX-License-Identifier: MIT
#include "wxDrovanaFrame.h"

#include "AccessibleName.h"
#include "AudioDeviceWatch.h"
#include "AudioEngine.h"
#include "DataFolder.h"
#include "ExamplesMenu.h"
#include "ExportCommands.h"
#include "LineUpReadout.h"
#include "MenuCommands.h"
#include "MidiMenu.h"
#include "PlaybackCommands.h"
#include "PracticeCommands.h"
#include "PracticeReadout.h"
#include "RhythmSounds.h"
#include "SampleDecoding.h"
#include "StripFeed.h"
#include "wxControlPanel.h"
#include "wxDrawWindow.h"
#include "wxSoundPalette.h"
#include "wxSoundPanel.h"
#include "wxStripWindow.h"
#include "wxWheelPanel.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

namespace {

// Gaps between the rows of the frame.
constexpr int kRowGap = 4;
constexpr int kMainRows = 6;
constexpr int kWheelRow = 2;
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
// A new window takes this share (percent) of the screen's width and height.
constexpr int kDefaultScreenShare = 85;

// Items of the frame's rows fill their cells. (Centring adds nothing to an
// expanded item and the toolkit warns about the pair.)
constexpr int kFillFlags = wxEXPAND | wxALL;

const char* const kExamplesFolder = "Examples";

} // namespace

wxIMPLEMENT_CLASS(wxDrovanaFrame, wxFrame);

wxDrovanaFrame::wxDrovanaFrame(wxWindow* parent)
    : m_settings(wxConfigBase::Get())
    , m_audio(AudioEngine::Default(), m_settings)
{
    wxXmlResource* layouts = wxXmlResource::Get();
    if (!layouts->LoadFrame(this, parent, "drovana_frame")) {
        // Without its layout the frame still needs a window, in the
        // toolkit's default look.
        Create(parent, wxID_ANY, "Drovana");
    }
    m_files = std::make_unique<RhythmFiles>(*this, m_session);
    if (wxMenuBar* menuBar = layouts->LoadMenuBar(nullptr, "drovana_menubar")) {
        SetMenuBar(menuBar);
        // An example opens like Open but leaves the current file for Save.
        ExamplesMenu::Attach(*this, ExampleRhythms::List(DataFolderPath(kExamplesFolder)),
                             [this](const wxString& path) { OpenRhythmFile(path, false); });
        m_files->AttachRecentMenu(*menuBar);
    }
    Bind(wxEVT_CLOSE_WINDOW, &wxDrovanaFrame::OnClose, this);
    m_deviceWatch = std::make_unique<AudioDeviceWatch>(*this, AudioEngine::Default());
    LimitIdleWork();

    m_sets = std::make_unique<SoundSetChooser>(*this, m_settings);
    NameSoundsBySets();
    if (!m_sets->Load()) {
        return;
    }
    m_sampleDecoding = m_sets->DecodeSamplesLater();
    BuildWindows();
    m_wheels = std::make_unique<WheelRow>(*this, m_session, *m_palette,
                                          [this](int sample) { return m_sets->GetSampleName(sample); });
    if (m_sampleDecoding) {
        // The wheel is the last of the frame to paint.
        m_sampleDecoding->AfterFirstPaintOf(*m_wheels->GetPanels().front()->m_drawWindow);
    }
    m_playback = std::make_unique<PlaybackCommands>(*this, m_session, *m_wheels, m_audio,
                                                    [this] { return m_files->GetFileName(); });
    m_playback->SetSampleDecoding(m_sampleDecoding.get());
    m_playback->SetControlPanel(m_controlPanel);
    m_stripFeed = std::make_unique<StripFeed>(m_session, *m_strip);
    m_lineUp = std::make_unique<LineUpReadout>(m_session, *m_lineUpText);
    m_practiceReadout =
        std::make_unique<PracticeReadout>(m_session, m_playback->GetTransport(), *m_practiceText, m_controlPanel);
    // A tempo being chosen plays at once and is one edit once settled.
    m_controlPanel->SetTempoHandler([this](const Tempo& tempo, bool settled) {
        m_playback->PlayTempo(tempo, settled);
        m_lineUp->ShowTempo(tempo);
    });
    // What is exported is what plays, at the tempo that plays.
    m_export = std::make_unique<ExportCommands>(
        *this, m_sets->GetSets(), [this] { return m_playback->PlayedRhythm(); },
        [this] { return m_files->GetFileName(); });
    m_menus = std::make_unique<MenuCommands>(*this, m_session, *m_files, *m_export, *m_playback, *m_sets, m_strip);
    m_practice = std::make_unique<PracticeCommands>(*this, m_session, *m_palette);
    m_midi = std::make_unique<MidiMenu>(*this, *m_playback, *m_sets, wxConfigBase::Get());
    LayOut();
    m_session.SetRestIcon(m_sets->GetRestIcon());
    m_ready = true;
}

wxDrovanaFrame::~wxDrovanaFrame()
{
    if (m_wheels) {
        // A drag holds the mouse; give it back before the window goes.
        m_wheels->EndDrag();
    }
    // The views of the session go before the windows they show it in.
    m_practice.reset();
    m_midi.reset();
    m_menus.reset();
    m_practiceReadout.reset();
    m_lineUp.reset();
    m_stripFeed.reset();
    m_playback.reset();
    DestroyChildren();
    m_wheels.reset();
}

void wxDrovanaFrame::NameSoundsBySets()
{
    m_session.SetSoundNaming(
        [this](Rhythm& rhythm) {
            if (const SoundSetArray* sets = m_sets->GetNamingSets()) {
                RhythmSounds(*sets, m_sets->GetRestIcon()).Name(rhythm);
            }
        },
        [this](Rhythm& rhythm) {
            const SoundSetArray* sets = m_sets->GetNamingSets();
            return sets ? RhythmSounds::Describe(RhythmSounds(*sets, m_sets->GetRestIcon()).Restore(rhythm))
                        : std::string();
        });
}

void wxDrovanaFrame::BuildWindows()
{
    m_soundPanel = new wxSoundPanel(this);
    m_sets->AttachChoice(*m_soundPanel);
    m_controlPanel = new wxControlPanel(this);
    m_lineUpText = new wxStaticText(this, XRCID("line_up_text"), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_practiceText = new wxStaticText(this, XRCID("practice_text"), wxEmptyString);
    m_strip = new wxStripWindow(this);
    m_palette = new wxSoundPalette(this, m_sets->GetShownSet(), m_sets->GetRestIcon());
    m_sets->SetShownHandler([this] { m_palette->ShowSet(m_sets->GetShownSet(), m_sets->GetRestIcon()); });
}

void wxDrovanaFrame::LayOut()
{
    auto* mainSizer = new wxFlexGridSizer(kMainRows, 1, kRowGap, 0);
    mainSizer->Add(m_soundPanel, 1, kFillFlags, 0);
    mainSizer->Add(m_palette, 1, kFillFlags, 0);
    mainSizer->Add(m_wheels->GetSizer(), 1, kFillFlags, 0);
    // The practice readout beside the line-up text, shown while it has
    // something to say.
    auto* readouts = new wxBoxSizer(wxHORIZONTAL);
    readouts->Add(m_lineUpText, 1, wxALIGN_CENTRE_VERTICAL, 0);
    readouts->Add(m_practiceText, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, kRowGap * 3);
    mainSizer->Add(readouts, 0, kFillFlags, 0);
    mainSizer->Add(m_strip, 0, kFillFlags, 0);
    mainSizer->Add(m_controlPanel, 1, kFillFlags, 0);
    for (const auto& [control, name] : {std::pair<const char*, const char*>{"sound_tempo_slider", "Beat in milliseconds"},
                                        {"wheel_num_choice", "Number of wheels"},
                                        {"sound_cat_choice", "Sound set"}}) {
        if (wxWindow* window = FindWindow(XRCID(control))) {
            SetAccessibleName(*window, name);
        }
    }
    mainSizer->AddGrowableCol(0);
    mainSizer->AddGrowableRow(kWheelRow);
    mainSizer->SetMinSize(kMinWidth, kMinHeight);
    SetSizer(mainSizer, true);
    mainSizer->SetSizeHints(this);
    if (!m_settings.RestoreWindow(*this)) {
        // Most of the screen it opens on, so the wheels are large where
        // there is room, and never past the screen's edges.
        const wxRect screen = wxDisplay(this).GetClientArea();
        wxSize size(screen.width * kDefaultScreenShare / 100, screen.height * kDefaultScreenShare / 100);
        size.IncTo(GetMinSize());
        size.DecTo(screen.GetSize());
        SetSize(size);
        CentreOnScreen(wxBOTH);
    }
}

const std::vector<wxWheelPanel*>& wxDrovanaFrame::GetWheelPanels() const
{
    static const std::vector<wxWheelPanel*> none;
    return m_wheels ? m_wheels->GetPanels() : none;
}

Transport& wxDrovanaFrame::GetTransport()
{
    return m_playback->GetTransport();
}

bool wxDrovanaFrame::OpenRhythmFile(const wxString& path, bool makeCurrent)
{
    return makeCurrent ? m_files->OpenFile(path) : m_files->OpenCopy(path);
}

void wxDrovanaFrame::LimitIdleWork()
{
    // After every event it handles the toolkit walks all the program's
    // windows with an idle and an update-UI event; while the wheels turn
    // that is a walk over every control dozens of times a second. Only the
    // frame's idle work (the samples decoded after the first paint) and the
    // menus (updated as they open, from the frame) use them.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE | wxWS_EX_PROCESS_UI_UPDATES);
    // The frame is painted under every turning wheel. Nothing here draws on
    // its background, so the toolkit paints the theme's straight away
    // instead of building an erase device context each time, which looks
    // the frame's font and colours up in the theme.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
}

void wxDrovanaFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !m_files->ConfirmDiscard()) {
        event.Veto();
        return;
    }
    m_settings.SaveWindow(*this);
    Destroy();
}
