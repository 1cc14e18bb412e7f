// SPDX-License-Identifier: MIT
#include "wxDrovanaFrame.h"

#include "AccessibleName.h"
#include "AudioEngine.h"
#include "AudioExportCommand.h"
#include "DataFolder.h"
#include "ExamplesMenu.h"
#include "ExportCommands.h"
#include "HistoryEditMenu.h"
#include "DrovanaAbout.h"
#include "IconSystem.h"
#include "MessageText.h"
#include "PolySchedule.h"
#include "RhythmSounds.h"
#include "RhythmTempo.h"
#include "SampleDecoding.h"
#include "SlotVolume.h"
#include "SystemHolder.h"
#include "wxControlPanel.h"
#include "wxDiagnosticDialog.h"
#include "wxDrawWindow.h"
#include "wxHelpWindow.h"
#include "wxSoundPalette.h"
#include "wxPreferencesDialog.h"
#include "wxSoundPanel.h"
#include "wxStripWindow.h"
#include "wxWheelPanel.h"

#include <wx/accel.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stdpaths.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {

// Gaps between the rows of the frame and between neighbouring wheels.
constexpr int kRowGap = 4;
constexpr int kColumnGap = 10;
constexpr int kMainRows = 6;
constexpr int kWheelRow = 2;
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
// A new window takes this share (percent) of the screen's width and height.
constexpr int kDefaultScreenShare = 85;

// Items of the frame's rows and of the wheel row fill their cells. (Centring
// adds nothing to an expanded item and the toolkit warns about the pair.)
constexpr int kFillFlags = wxEXPAND | wxALL;

const char* const kExamplesFolder = "Examples";

const char* const kStartCaption = "Start";
const char* const kNotStarted = "Playback did not start.";
const char* const kNotExported = "Nothing was exported.";
const char* const kChooseTempo = "Choose a tempo with the slider, the BPM field or Tap.";

const char* const kLineUpCaption = "Loop Until They Line Up";
const char* const kLineUpPrompt = "Every wheel loops until all of them end together on a shared downbeat.";
const char* const kLineUpLabel = "Times the wheels line up:";
constexpr long kMaxLineUpCycles = 100;

const char* const kSoundOutputCaption = "Sound Output";
IconSystem* Icons()
{
    return GetIconSystemHolder()->m_instance;
}

} // namespace

wxIMPLEMENT_CLASS(wxDrovanaFrame, wxFrame);

wxBEGIN_EVENT_TABLE(wxDrovanaFrame, wxFrame)
    EVT_CLOSE(wxDrovanaFrame::OnClose)
    EVT_BUTTON(XRCID("sound_start_button"), wxDrovanaFrame::OnStart)
    EVT_BUTTON(XRCID("sound_stop_button"), wxDrovanaFrame::OnStop)
    EVT_TOGGLEBUTTON(XRCID("sound_repeat_toggle"), wxDrovanaFrame::OnRepeat)
    EVT_CHAR_HOOK(wxDrovanaFrame::OnCharHook)
    EVT_CHOICE(XRCID("wheel_num_choice"), wxDrovanaFrame::OnWheelNumChoice)
    EVT_MENU(XRCID("file_menu_new"), wxDrovanaFrame::OnFileNew)
    EVT_MENU(XRCID("file_menu_open"), wxDrovanaFrame::OnFileOpen)
    EVT_MENU(XRCID("file_menu_save"), wxDrovanaFrame::OnFileSave)
    EVT_MENU(XRCID("file_menu_saveas"), wxDrovanaFrame::OnFileSaveAs)
    EVT_MENU(XRCID("file_menu_export_audio"), wxDrovanaFrame::OnExportAudio)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, wxDrovanaFrame::OnFileRecent)
    EVT_MENU(XRCID("file_menu_export_midi"), wxDrovanaFrame::OnExportMidi)
    EVT_MENU(XRCID("file_menu_export_picture"), wxDrovanaFrame::OnExportPicture)
    EVT_MENU(XRCID("file_menu_print"), wxDrovanaFrame::OnPrint)
    EVT_MENU(XRCID("file_menu_exit"), wxDrovanaFrame::OnExit)
    EVT_MENU(XRCID("option_menu_1_wheel"), wxDrovanaFrame::OnOneWheel)
    EVT_MENU(XRCID("option_menu_2_wheel"), wxDrovanaFrame::OnTwoWheels)
    EVT_MENU(XRCID("option_menu_3_wheel"), wxDrovanaFrame::OnThreeWheels)
    EVT_MENU(XRCID("option_menu_line_up"), wxDrovanaFrame::OnLoopUntilLinedUp)
    EVT_MENU(XRCID("view_menu_strip"), wxDrovanaFrame::OnViewStrip)
    EVT_MENU(XRCID("help_menu_help"), wxDrovanaFrame::OnHelp)
    EVT_MENU(XRCID("help_menu_diagnostics"), wxDrovanaFrame::OnDiagnostics)
    EVT_MENU(XRCID("help_menu_about"), wxDrovanaFrame::OnAbout)
    EVT_MENU(wxID_UNDO, wxDrovanaFrame::OnUndo)
    EVT_MENU(wxID_REDO, wxDrovanaFrame::OnRedo)
    EVT_MENU(wxID_PREFERENCES, wxDrovanaFrame::OnPreferences)
    EVT_IDLE(wxDrovanaFrame::OnIdle)
    EVT_UPDATE_UI(XRCID("line_up_text"), wxDrovanaFrame::OnUpdateLineUp)
wxEND_EVENT_TABLE()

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
    if (wxMenuBar* menuBar = layouts->LoadMenuBar(nullptr, "drovana_menubar")) {
        SetMenuBar(menuBar);
        // An example opens like Open but leaves the current file for Save.
        ExamplesMenu::Attach(*this, ExampleRhythms::List(DataFolderPath(kExamplesFolder)),
                             [this](const wxString& path) { OpenRhythmFile(path, false); });
        ConnectEditMenu();
    }
    Bind(EVT_AUDIO_DEVICE_REMOVED, &wxDrovanaFrame::OnAudioDeviceRemoved, this);
    m_deviceWatch = std::make_unique<AudioDeviceWatch>(*this, AudioEngine::Default());
    // The wheel commands come from the Edit menu and from a wheel's own menu.
    Bind(wxEVT_MENU, &wxDrovanaFrame::OnWheelCommand, this);
    Bind(wxEVT_UPDATE_UI, &wxDrovanaFrame::OnUpdatePaste, this, XRCID("wheel_menu_paste"));
    LimitIdleWork();

    m_files = std::make_unique<RhythmFiles>(*this, m_session);
    if (GetMenuBar() != nullptr) {
        m_files->AttachRecentMenu(*GetMenuBar());
    }
    m_sets = std::make_unique<SoundSetChooser>(*this, m_settings);
    // Files name their sounds by the sets loaded, and find them again there.
    m_session.SetSoundNaming(
        [this](Rhythm& rhythm) {
            if (const SoundSetArray* sets = GetSoundSets()) {
                RhythmSounds(*sets, GetRestIcon()).Name(rhythm);
            }
        },
        [this](Rhythm& rhythm) {
            const SoundSetArray* sets = GetSoundSets();
            return sets ? RhythmSounds::Describe(RhythmSounds(*sets, GetRestIcon()).Restore(rhythm)) : std::string();
        });
    // What is exported is what plays, at the tempo that plays.
    m_export = std::make_unique<ExportCommands>(
        *this, m_sets->GetSets(), [this] { return PlayedRhythm(); }, [this] { return m_files->GetFileName(); });

    if (!m_sets->Load()) {
        return;
    }
    m_sampleDecoding = m_sets->DecodeSamplesLater();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_sets->ChooseSetToAdd(); }, XRCID("sounds_menu_add"));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_sets->ChooseSetToRemove(); }, XRCID("sounds_menu_remove"));

    m_soundPanel = new wxSoundPanel(this);
    m_sets->AttachChoice(*m_soundPanel);
    m_controlPanel = new wxControlPanel(this);
    // A tempo the user sets plays at once and is one edit once settled.
    m_controlPanel->SetTempoHandler([this](int milliseconds, bool settled) {
        m_tempo = milliseconds;
        m_transport.ChangeTempo(GetPlaybackTempo());
        if (settled) {
            m_session.SetTempo(milliseconds);
        }
    });

    m_mainSizer = new wxFlexGridSizer(kMainRows, 1, kRowGap, 0);
    m_wheelSizer = new wxGridSizer(1, 0, kColumnGap);
    m_mainSizer->Add(m_soundPanel, 1, kFillFlags, 0);
    m_lineUpText = new wxStaticText(this, XRCID("line_up_text"), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_lineUpText->SetExtraStyle(wxWS_EX_PROCESS_UI_UPDATES);
    m_strip = new wxStripWindow(this);
    m_transport.SetTickHandler([this](Transport::Moment moment) { FollowTransport(moment); });

    m_palette = new wxSoundPalette(this, m_sets->GetShownSet(), m_sets->GetRestIcon());
    m_sets->SetShownHandler([this] { m_palette->ShowSet(m_sets->GetShownSet(), m_sets->GetRestIcon()); });
    m_palette->SetDropHandler([this](const wxPoint& screen, const WheelSlot& slot) { DropSound(screen, slot); });
    m_mainSizer->Add(m_palette, 1, kFillFlags, 0);
    m_mainSizer->Add(m_wheelSizer, 1, kFillFlags, 0);
    m_mainSizer->Add(m_lineUpText, 0, kFillFlags, 0);
    m_mainSizer->Add(m_strip, 0, kFillFlags, 0);
    m_mainSizer->Add(m_controlPanel, 1, kFillFlags, 0);
    AddWheelPanel();
    if (m_sampleDecoding) {
        // The wheel is the last of the frame to paint.
        m_sampleDecoding->AfterFirstPaintOf(*m_wheelPanels[0]->m_drawWindow);
    }
    for (const auto& [control, name] : {std::pair<const char*, const char*>{"sound_tempo_slider", "Beat in milliseconds"},
                                        {"wheel_num_choice", "Number of wheels"},
                                        {"sound_cat_choice", "Sound set"}}) {
        if (wxWindow* window = FindWindow(XRCID(control))) {
            SetAccessibleName(*window, name);
        }
    }
    ShowTempo(m_tempo);

    m_mainSizer->AddGrowableCol(0);
    m_mainSizer->AddGrowableRow(kWheelRow);
    m_mainSizer->SetMinSize(kMinWidth, kMinHeight);
    SetSizer(m_mainSizer, true);
    m_mainSizer->SetSizeHints(this);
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
    m_session.SetRestIcon(GetRestIcon());
    m_session.AddObserver(*this);
    UpdateTitle();
    m_ready = true;
}

wxDrovanaFrame::~wxDrovanaFrame()
{
    // A drag holds the mouse; give it back before the window goes.
    m_slotDrag.End();
    m_session.RemoveObserver(*this);
    // The wheels observe the session, which goes with the frame's members,
    // before the windows would go.
    DestroyChildren();
}

wxString wxDrovanaFrame::GetSampleName(int sample)
{
    return m_sets->GetSampleName(sample);
}

int wxDrovanaFrame::GetWheelNumber(wxWheelPanel* panel)
{
    const auto found = std::find(m_wheelPanels.begin(), m_wheelPanels.end(), panel);
    return found == m_wheelPanels.end() ? 0 : static_cast<int>(found - m_wheelPanels.begin()) + 1;
}

void wxDrovanaFrame::ChooseWheel(wxWheelPanel* panel)
{
    m_selectedWheel = panel;
}

bool wxDrovanaFrame::FocusWheel(wxWheelPanel* panel, int delta)
{
    const int index = GetWheelNumber(panel) - 1 + delta;
    if (GetWheelNumber(panel) == 0 || index < 0 || index >= static_cast<int>(m_wheelPanels.size())) {
        return false;
    }
    m_wheelPanels[index]->m_drawWindow->SetFocus();
    return true;
}

wxWheelPanel* wxDrovanaFrame::GetSelectedWheel()
{
    if (GetWheelNumber(m_selectedWheel) == 0) {
        m_selectedWheel = m_wheelPanels.empty() ? nullptr : m_wheelPanels.front();
    }
    return m_selectedWheel;
}

void wxDrovanaFrame::OnWheelCommand(wxCommandEvent& event)
{
    wxWheelPanel* wheel = GetSelectedWheel();
    if (!WheelEditor::IsCommand(event.GetId()) || wheel == nullptr) {
        event.Skip();
        return;
    }
    WheelSlot sound;
    if (m_palette != nullptr) {
        m_palette->GetSlot(wxSoundPalette::kChosen, sound);
    }
    WheelEditor::Run(event.GetId(), *wheel, sound, this);
}

void wxDrovanaFrame::OnUpdatePaste(wxUpdateUIEvent& event)
{
    event.Enable(m_session.HasCopy());
}

void wxDrovanaFrame::BeginSlotDrag(wxWheelPanel* panel, int slot)
{
    const WheelSlot carried = panel->GetSlot(slot);
    const IconEntryArray& icons = Icons()->m_icons;
    wxBitmap bitmap;
    if (carried.icon >= 0 && carried.icon < static_cast<int>(icons.size()) &&
        icons[carried.icon].m_paletteIcon.IsOk()) {
        bitmap.CopyFromIcon(icons[carried.icon].m_paletteIcon);
    }
    // The palette drag's picture, held where the palette holds it.
    const wxPoint hotspot(bitmap.IsOk() ? bitmap.GetWidth() / 2 : 0, bitmap.IsOk() ? bitmap.GetHeight() / 3 : 0);
    if (m_slotDrag.Begin(*this, bitmap, hotspot, wxGetMousePosition(),
                         [this](const wxPoint& screen, bool ctrlDown) { DropSlot(screen, ctrlDown); })) {
        m_dragSourceWheel = panel;
        m_dragSourceSlot = slot;
    }
}

void wxDrovanaFrame::DropSlot(const wxPoint& screen, bool copy)
{
    wxWheelPanel* source = m_dragSourceWheel;
    const int from = m_dragSourceSlot;
    m_dragSourceWheel = nullptr;
    m_dragSourceSlot = -1;
    for (wxWheelPanel* panel : m_wheelPanels) {
        const int to = panel->GetScreenRect().Contains(screen) ? panel->SlotAt(screen) : -1;
        if (to != -1) {
            // Ctrl copies, as a file manager does.
            WheelEditor::MoveSlot(*source, from, *panel, to, copy);
            return;
        }
    }
    // Released beside the wheels: nothing moves.
}

void wxDrovanaFrame::DropSound(const wxPoint& screen, const WheelSlot& slot)
{
    for (wxWheelPanel* panel : m_wheelPanels) {
        if (panel->GetScreenRect().Contains(screen)) {
            panel->DropSound(screen, slot.icon, slot.sample);
        }
    }
}

void wxDrovanaFrame::AddWheelPanel()
{
    auto* panel = new wxWheelPanel(this, m_session, static_cast<int>(m_wheelPanels.size()));
    m_wheelSizer->Add(panel, 1, kFillFlags, 0);
    m_wheelPanels.push_back(panel);
    // Names a screen reader gives the wheel's controls, which sit beside
    // labels it cannot tie to them.
    const int number = static_cast<int>(m_wheelPanels.size());
    SetAccessibleName(*panel->m_drawWindow, wxString::Format("Wheel %d", number), false);
    const struct
    {
        const char* control;
        const char* name;
    } names[] = {{"edit_loop", "Loops of wheel %d"}, {"spin_turn_beats", "Turn length of wheel %d in beats"}};
    for (const auto& entry : names) {
        if (wxWindow* control = panel->FindWindow(XRCID(entry.control))) {
            SetAccessibleName(*control, wxString::Format(entry.name, number));
        }
    }
}

bool wxDrovanaFrame::SetWheelCount(const int& count)
{
    if (count < kMinWheelCount || count > kMaxShownWheelCount) {
        return false;
    }
    m_session.SetWheelCount(count);
    return true;
}

void wxDrovanaFrame::ShowWheelCount()
{
    const int count = m_session.GetWheelCount();
    if (auto* choice = wxDynamicCast(FindWindow(XRCID("wheel_num_choice")), wxChoice)) {
        choice->SetSelection(count - 1);
    }
    // The Options menu ticks the count shown, however it was chosen.
    const char* const menuItems[] = {"option_menu_1_wheel", "option_menu_2_wheel", "option_menu_3_wheel"};
    if (GetMenuBar() != nullptr && count >= 1 && count <= static_cast<int>(WXSIZEOF(menuItems))) {
        if (wxMenuItem* item = GetMenuBar()->FindItem(XRCID(menuItems[count - 1]))) {
            item->Check(true);
        }
    }
    if (m_wheelSizer == nullptr || count == static_cast<int>(m_wheelPanels.size())) {
        return;
    }
    m_wheelSizer->SetCols(count);
    while (static_cast<int>(m_wheelPanels.size()) < count) {
        AddWheelPanel();
    }
    while (static_cast<int>(m_wheelPanels.size()) > count) {
        wxWheelPanel* panel = m_wheelPanels.back();
        m_wheelPanels.pop_back();
        m_wheelSizer->Detach(panel);
        if (m_dragSourceWheel == panel) {
            m_slotDrag.End();
            m_dragSourceWheel = nullptr;
        }
        panel->Destroy();
    }
    m_wheelSizer->Layout();
}

int wxDrovanaFrame::GetWheelCount()
{
    return m_session.GetWheelCount();
}

bool wxDrovanaFrame::SetTempo(const int& milliseconds)
{
    return m_session.SetTempo(milliseconds) || m_session.GetTempo() == milliseconds;
}

void wxDrovanaFrame::ShowTempo(int milliseconds)
{
    m_tempo = milliseconds;
    if (m_controlPanel != nullptr) {
        m_controlPanel->ShowTempo(milliseconds);
    }
    m_transport.ChangeTempo(GetPlaybackTempo());
}

void wxDrovanaFrame::OnRepeat(wxCommandEvent& event)
{
    m_transport.SetRepeat(event.IsChecked());
    m_session.SetRepeat(event.IsChecked());
}

void wxDrovanaFrame::OnCharHook(wxKeyEvent& event)
{
    // Space and T belong to the text fields while one has the keyboard.
    wxWindow* focus = wxWindow::FindFocus();
    const bool typing = wxDynamicCast(focus, wxTextCtrl) != nullptr || wxDynamicCast(focus, wxSpinCtrl) != nullptr;
    if (typing || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE) {
        // Space starts like the Start button, so it refuses a bad loop box
        // with the same message.
        if (m_transport.IsPlaying()) {
            m_transport.Stop();
        } else if (LoopBoxesReady() && TempoPlayable(kStartCaption, kNotStarted)) {
            StartPlayback();
        }
    } else if (key == 'T' && m_controlPanel != nullptr) {
        m_controlPanel->Tap();
    } else {
        event.Skip();
    }
}

int wxDrovanaFrame::GetTempo()
{
    return m_tempo;
}

void wxDrovanaFrame::SelectWheelCount(const int& count)
{
    // The rhythm has the wheels the user chose now, and no others.
    m_session.SetWheelCount(count);
}

bool wxDrovanaFrame::ResetRhythm()
{
    m_session.New();
    return true;
}

bool wxDrovanaFrame::SaveRhythm(const wxString& path)
{
    wxString problem;
    return m_session.SaveCopy(path, problem);
}

bool wxDrovanaFrame::LoadRhythm(const wxString& path)
{
    wxString problem;
    RhythmSession::OpenReport report;
    if (!m_session.OpenCopy(path, problem, &report)) {
        return false;
    }
    m_files->WarnIfExtrasDamaged(path, report.m_extrasWarning);
    m_files->WarnIfWheelsUnshown(path, report.m_unshownWheels);
    m_files->WarnIfSoundsLost(path, report.m_lostSounds);
    return true;
}

void wxDrovanaFrame::WheelChanged(int wheel)
{
    if (wheel < static_cast<int>(m_wheelPanels.size())) {
        m_transport.SetMuted(wheel, m_session.GetWheel(wheel).m_muted);
    }
    UpdatePlayback();
}

void wxDrovanaFrame::TempoChanged()
{
    ShowTempo(m_session.GetTempo());
}

void wxDrovanaFrame::WheelCountChanged()
{
    ShowWheelCount();
    // A wheel added while playing stays silent, a removed one stops.
    UpdatePlayback();
}

void wxDrovanaFrame::RhythmReplaced()
{
    ShowWheelCount();
    for (int wheel = 0; wheel < m_session.GetWheelCount(); ++wheel) {
        m_transport.SetMuted(wheel, m_session.GetWheel(wheel).m_muted);
    }
    ShowTempo(m_session.GetTempo());
    // Playback goes on: a running wheel plays what it shows from its next step.
    UpdatePlayback();
}

void wxDrovanaFrame::FileStateChanged()
{
    UpdateTitle();
}

void wxDrovanaFrame::HistoryChanged()
{
    if (m_editMenu != nullptr) {
        HistoryEditMenu::Update(m_session.GetHistory(), *m_editMenu);
    }
}

Rhythm wxDrovanaFrame::PlayedRhythm()
{
    Rhythm rhythm = m_session.GetRhythm();
    rhythm.m_tempo = GetPlaybackTempo();
    // The wheels kept unshown do not play, so they are not exported either.
    rhythm.m_wheels.resize(static_cast<size_t>(m_session.GetWheelCount()));
    return rhythm;
}

bool wxDrovanaFrame::StartPlayback()
{
    std::vector<bool> muted;
    for (int wheel = 0; wheel < m_session.GetWheelCount(); ++wheel) {
        muted.push_back(m_session.GetWheel(wheel).m_muted);
    }
    const bool started = m_transport.Start(PlayedRhythm(), muted);
    m_session.SetPlaying(m_transport.IsPlaying());
    return started;
}

void wxDrovanaFrame::UpdatePlayback()
{
    if (m_transport.IsPlaying()) {
        m_transport.Update(PlayedRhythm());
    }
}

void wxDrovanaFrame::FollowTransport(Transport::Moment moment)
{
    for (size_t w = 0; w < m_wheelPanels.size(); ++w) {
        wxWheelPanel* panel = m_wheelPanels[w];
        const int wheel = static_cast<int>(w);
        const double turns = m_transport.GetTurns(wheel);
        // A wheel the run does not play (added while playing) stays still.
        if (turns >= 0.0) {
            panel->ShowTurns(turns, m_transport.GetLoops(wheel));
        }
        if (moment == Transport::Moment::kPlaying) {
            continue;
        }
        // Back at the pointer; only a run played to its end leaves each
        // wheel's last beat number on show.
        panel->Rewind();
        if (moment == Transport::Moment::kStopped) {
            panel->ClearBeat();
        }
        panel->Refresh(true);
    }
    if (m_strip != nullptr) {
        m_strip->SetPlayhead(m_transport.GetPlayedBeats());
    }
    if (moment != Transport::Moment::kPlaying) {
        m_session.SetPlaying(false);
    }
}

PolySchedule wxDrovanaFrame::ShownSchedule()
{
    std::vector<WheelSchedule> wheels;
    for (int wheel = 0; wheel < m_session.GetWheelCount(); ++wheel) {
        const WheelRhythm& shown = m_session.GetWheel(wheel);
        wheels.emplace_back(m_session.GetSlotCount(wheel), m_session.GetTurnBeats(wheel), shown.m_swing);
    }
    return PolySchedule(wheels);
}

void wxDrovanaFrame::ConnectEditMenu()
{
    wxMenu* editMenu = nullptr;
    if (GetMenuBar()->FindItem(wxID_UNDO, &editMenu) == nullptr || editMenu == nullptr) {
        return;
    }
    m_editMenu = editMenu;
    HistoryEditMenu::Update(m_session.GetHistory(), *editMenu);
    editMenu->AppendSeparator();
    WheelEditor::AppendCommands(*editMenu);
    wxAcceleratorEntry redo(wxACCEL_CTRL, 'Y', wxID_REDO);
    SetAcceleratorTable(wxAcceleratorTable(1, &redo));
}

// An undo back to the rhythm last saved or opened takes the title's mark away.
void wxDrovanaFrame::OnUndo(wxCommandEvent&)
{
    m_session.Undo();
}

void wxDrovanaFrame::OnRedo(wxCommandEvent&)
{
    m_session.Redo();
}

void wxDrovanaFrame::OnPreferences(wxCommandEvent&)
{
    wxPreferencesDialog dialog(this, m_audio.Devices(), m_audio.Current(), m_audio.DriverName());
    // The same choice again still opens an output that is closed.
    if (dialog.ShowModal() != wxID_OK || (dialog.GetSettings() == m_audio.Current() && m_audio.IsOpen())) {
        return;
    }
    // Reopening restarts the output clock the beats are placed on.
    m_transport.Stop();
    const AudioPreferences::Outcome outcome = m_audio.Apply(dialog.GetSettings());
    if (!outcome.message.empty()) {
        MessageText::Show(outcome.message, kSoundOutputCaption, wxOK | wxICON_WARNING, this);
    }
}

void wxDrovanaFrame::OnAudioDeviceRemoved(wxCommandEvent& event)
{
    AudioDeviceWatch::DropQueuedEvents();
    // Another device, or one closed or replaced before its removal reached
    // the window (its id may name the device opened since).
    if (!m_audio.IsOpenDevice(static_cast<unsigned>(event.GetInt()), static_cast<unsigned>(event.GetExtraLong()))) {
        return;
    }
    const bool wasPlaying = m_transport.IsPlaying();
    m_transport.Stop();
    const AudioPreferences::Outcome outcome = m_audio.ReopenAfterRemoval(wasPlaying);
    MessageText::Show(outcome.message, kSoundOutputCaption, wxOK | wxICON_WARNING, this);
}

void wxDrovanaFrame::UpdateTitle()
{
    if (m_files) {
        m_files->UpdateTitle();
    }
}

bool wxDrovanaFrame::OpenRhythmFile(const wxString& path, bool makeCurrent)
{
    return makeCurrent ? m_files->OpenFile(path) : m_files->OpenCopy(path);
}

void wxDrovanaFrame::OnFileNew(wxCommandEvent&)
{
    m_files->New();
}

void wxDrovanaFrame::OnFileOpen(wxCommandEvent&)
{
    m_files->Open();
}

void wxDrovanaFrame::OnFileSave(wxCommandEvent&)
{
    m_files->Save();
}

void wxDrovanaFrame::OnFileSaveAs(wxCommandEvent&)
{
    m_files->SaveAs();
}

void wxDrovanaFrame::OnExportAudio(wxCommandEvent&)
{
    if (!TempoPlayable("Export Audio", kNotExported)) {
        return;
    }
    const Rhythm rhythm = PlayedRhythm();
    // The sample table, each sample at its index.
    std::vector<std::string> samples;
    for (const SoundSet& set : m_sets->GetSets()) {
        for (const Sound& sound : set.m_sounds) {
            if (sound.m_sampleIndex < 0) {
                continue;
            }
            samples.resize(std::max(samples.size(), static_cast<size_t>(sound.m_sampleIndex) + 1));
            samples[static_cast<size_t>(sound.m_sampleIndex)] = std::string(sound.m_sampleFile.fn_str());
        }
    }
    const wxFileName current(m_files->GetFileName());
    const wxString folder = current.IsOk() ? current.GetPath() : wxStandardPaths::Get().GetDocumentsDir();
    const wxString name = current.IsOk() ? current.GetName() : wxString("rhythm");
    AudioExportCommand(this, rhythm, m_transport.IsRepeating(), samples, m_files->GetFileName()).Run(folder, name);
}

void wxDrovanaFrame::OnFileRecent(wxCommandEvent& event)
{
    m_files->OpenRecent(static_cast<size_t>(event.GetId() - wxID_FILE1));
}

void wxDrovanaFrame::OnExportMidi(wxCommandEvent&)
{
    if (TempoPlayable("Export MIDI", kNotExported)) {
        m_export->ExportMidi();
    }
}

void wxDrovanaFrame::OnExportPicture(wxCommandEvent&)
{
    m_export->ExportPicture();
}

void wxDrovanaFrame::OnPrint(wxCommandEvent&)
{
    m_export->Print();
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

void wxDrovanaFrame::OnExit(wxCommandEvent&)
{
    // Through the close event, so Exit asks like the close box.
    Close();
}

void wxDrovanaFrame::OnWheelNumChoice(wxCommandEvent& event)
{
    m_session.SetWheelCount(event.GetInt() + 1);
}

void wxDrovanaFrame::OnOneWheel(wxCommandEvent&)
{
    SelectWheelCount(1);
}

void wxDrovanaFrame::OnTwoWheels(wxCommandEvent&)
{
    SelectWheelCount(2);
}

void wxDrovanaFrame::OnThreeWheels(wxCommandEvent&)
{
    SelectWheelCount(3);
}

void wxDrovanaFrame::OnLoopUntilLinedUp(wxCommandEvent&)
{
    const long cycles = wxGetNumberFromUser(kLineUpPrompt, kLineUpLabel, kLineUpCaption, 1, 1, kMaxLineUpCycles, this);
    // Cancelled: the loops stay as they are.
    if (cycles < 1) {
        return;
    }
    const std::vector<int> loops = ShownSchedule().LoopsToLineUp(static_cast<int>(cycles));
    for (size_t wheel = 0; wheel < m_wheelPanels.size() && wheel < loops.size(); ++wheel) {
        m_session.SetLoops(static_cast<int>(wheel), loops[wheel]);
    }
}

void wxDrovanaFrame::OnViewStrip(wxCommandEvent& event)
{
    if (m_strip == nullptr) {
        return;
    }
    m_strip->Show(event.IsChecked());
    Layout();
}

void wxDrovanaFrame::LimitIdleWork()
{
    // After every event it handles the toolkit walks all the program's
    // windows with an idle and an update-UI event; while the wheels turn
    // that is a walk over every control dozens of times a second. Only the
    // frame's idle work (strip and rims), the readout line and the menus
    // (updated as they open, from the frame) use them.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE | wxWS_EX_PROCESS_UI_UPDATES);
    // The frame is painted under every turning wheel. Nothing here draws on
    // its background, so the toolkit paints the theme's straight away
    // instead of building an erase device context each time, which looks
    // the frame's font and colours up in the theme.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
}

void wxDrovanaFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // The strip and the rims follow every change of the wheels without each
    // change telling them: the panels count their changes, and only a new
    // count (or another set of wheels) is worth building them again.
    const bool stripShown = m_strip != nullptr && m_strip->IsShown();
    bool same = stripShown == m_stripShown && m_wheelsShown.size() == m_wheelPanels.size();
    for (size_t wheel = 0; same && wheel < m_wheelPanels.size(); ++wheel) {
        same = m_wheelsShown[wheel].first == m_wheelPanels[wheel] &&
               m_wheelsShown[wheel].second == m_wheelPanels[wheel]->GetChangeCount();
    }
    if (same) {
        return;
    }
    m_stripShown = stripShown;
    m_wheelsShown.clear();
    for (wxWheelPanel* panel : m_wheelPanels) {
        m_wheelsShown.emplace_back(panel, panel->GetChangeCount());
    }
    if (stripShown) {
        m_strip->ShowWheels(m_wheelPanels);
    }
    // The rims' marks of the slots where wheels meet.
    const PolySchedule schedule = ShownSchedule();
    for (size_t wheel = 0; wheel < m_wheelPanels.size(); ++wheel) {
        wxWheelPanel* panel = m_wheelPanels[wheel];
        if (panel->m_display.SetCoincidentSteps(schedule.CoincidentSteps(static_cast<int>(wheel)))) {
            panel->m_drawWindow->Refresh(false);
        }
    }
}

void wxDrovanaFrame::OnHelp(wxCommandEvent&)
{
    wxHelpWindow::ShowFor(this);
}

void wxDrovanaFrame::OnDiagnostics(wxCommandEvent&)
{
    wxDiagnosticDialog dialog(this);
    dialog.ShowModal();
}

void wxDrovanaFrame::OnAbout(wxCommandEvent&)
{
    wxAboutBox(DrovanaAboutInfo(), this);
}

void wxDrovanaFrame::OnUpdateLineUp(wxUpdateUIEvent& event)
{
    // Turn lengths, wheels and tempo change from many places; the text
    // follows them all when the frame is idle. While the wheels turn the
    // frame is idle many times a second, and the text is only made again
    // when what it says changed.
    std::vector<int> key{GetPlaybackTempo()};
    for (wxWheelPanel* panel : m_wheelPanels) {
        key.push_back(panel->GetTurnBeats());
    }
    if (key == m_lineUpKey) {
        return;
    }
    m_lineUpKey.swap(key);
    event.SetText(wxString::FromUTF8(ShownSchedule().LineUpText(m_lineUpKey.front())));
}

bool wxDrovanaFrame::LoopBoxesReady()
{
    // A wrong loop box is said before anything stops: a Start refused while
    // playing leaves the playback running.
    for (size_t m = 0; m < m_wheelPanels.size(); ++m) {
        const wxString problem = m_wheelPanels[m]->GetLoopCountProblem();
        if (!problem.empty()) {
            MessageText::Show(wxString::Format("Playback did not start: the loop count of wheel %zu is wrong.\n\n", m + 1) +
                             problem,
                         kStartCaption, wxOK | wxICON_WARNING, this);
            return false;
        }
    }
    return true;
}

void wxDrovanaFrame::OnStart(wxCommandEvent&)
{
    // Decoding a sample inside a beat could make it late.
    if (m_sampleDecoding) {
        m_sampleDecoding->Finish();
    }
    if (LoopBoxesReady() && TempoPlayable(kStartCaption, kNotStarted)) {
        StartPlayback();
    }
}

bool wxDrovanaFrame::TempoPlayable(const wxString& caption, const wxString& notDone)
{
    const int tempo = GetPlaybackTempo();
    if (RhythmTempo::IsPlayable(tempo)) {
        return true;
    }
    const wxString& file = m_files ? m_files->GetFileName() : wxString();
    MessageText::Show(notDone + "\n\n" + (file.empty() ? wxString("The rhythm") : file) + ": " +
                          wxString::FromUTF8(RhythmTempo::Problem(tempo)) + ".\n\n" + kChooseTempo,
                      caption, wxOK | wxICON_WARNING, this);
    return false;
}

int wxDrovanaFrame::GetPlaybackTempo()
{
    return m_tempo;
}

void wxDrovanaFrame::OnStop(wxCommandEvent&)
{
    m_transport.Stop();
    m_session.SetPlaying(false);
}
