// SPDX-License-Identifier: MIT
#include "MidiMenu.h"

#include "MessageText.h"
#include "MidiExport.h"
#include "PlaybackCommands.h"
#include "SoundSetChooser.h"
#include "SoundSystem.h"
#include "SystemHolder.h"

#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <vector>

namespace {

// Builds the MIDI menu and ties a MIDI link to playback. The constructor opens the link, restores
// its two settings, inserts the menu and becomes the transport's listener. Onsets then pass from
// the transport through OnsetIssued to the link, while a timer polls the link, whose start/stop
// handler toggles playback. The menu handlers change the link at once and save the choice under
// the keys below, or change a note in a sound set. Without a settings object everything still
// works, but no choice is kept.
const char* const kSendClockKey = "/MIDI/SendClock";
const char* const kStartStopNoteKey = "/MIDI/StartStopNote";

// The clock every onset is placed on: the sound output's.
double OutputSeconds()
{
    // Looked up on each call, because the sound system may be absent; the time then reads 0.
    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    return sounds != nullptr ? sounds->GetOutputTime() : 0.0;
}

const char* const kNoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// "60 (C4)", with middle C as C4.
wxString NoteLabel(int note)
{
    // Integer division gives the octave: 69 is 69 % 12 = 9, "A", and 69 / 12 - 1 = 4, so "69
    // (A4)". Note 0 gives C-1 and 127 gives G9. The note must not be negative, or the index leaves
    // the table.
    return wxString::Format("%d (%s%d)", note, kNoteNames[note % 12], note / 12 - 1);
}

} // namespace

MidiMenu::MidiMenu(wxFrame& frame, PlaybackCommands& playback, SoundSetChooser& sets, wxConfigBase* settings,
                   const std::string& clientName)
    : m_frame(frame)
    , m_playback(playback)
    , m_sets(sets)
    , m_settings(settings)
    , m_link(OutputSeconds)
{
    // Opened before the menu is built, because the status line and the timer below depend on
    // whether the link is open.
    m_link.Open(clientName);
    m_link.GetSchedule().SetSendClock(m_settings != nullptr && m_settings->ReadBool(kSendClockKey, false));
    // -1 stands for no note, both as the default in the settings and when there are no settings.
    m_link.SetStartStopNote(m_settings != nullptr ? static_cast<int>(m_settings->ReadLong(kStartStopNoteKey, -1)) : -1);
    m_link.SetStartStopHandler([this] { ToggleFromNote(); });

    m_menu = new wxMenu;
    m_menu->Append(XRCID("midi_menu_status"), GetStatusText());
    // Disabled because the line only informs; no command is bound to it.
    m_menu->Enable(XRCID("midi_menu_status"), false);
    m_menu->AppendSeparator();
    m_menu->AppendCheckItem(XRCID("midi_menu_send_clock"), "Send MIDI &clock",
                            "Send MIDI clock (24 a beat), Start and Stop with the rhythm");
    // The tick is taken from the schedule, so it shows what is in effect.
    m_menu->Check(XRCID("midi_menu_send_clock"), m_link.GetSchedule().IsSendingClock());
    m_menu->Append(XRCID("midi_menu_start_stop_note"), "&Start/Stop note...",
                   "Choose the note that starts and stops playing from a MIDI instrument");
    m_menu->Append(XRCID("midi_menu_sound_note"), "&Note of a Sound...",
                   "Give a sound of a set you added its General MIDI note");
    if (wxMenuBar* bar = m_frame.GetMenuBar()) {
        // Before Help, the last menu.
        const size_t at = bar->GetMenuCount() > 0 ? bar->GetMenuCount() - 1 : 0;
        // The bar owns the menu from here on. With six menus the index is 5, which moves Help to
        // the end; an empty bar gives 0 instead of wrapping below zero.
        bar->Insert(at, m_menu, "&MIDI");
    } else {
        // No menu bar took ownership, so the menu is deleted here.
        delete m_menu;
        m_menu = nullptr;
    }
    m_frame.Bind(wxEVT_MENU, &MidiMenu::OnSendClock, this, XRCID("midi_menu_send_clock"));
    m_frame.Bind(wxEVT_MENU, &MidiMenu::OnStartStopNote, this, XRCID("midi_menu_start_stop_note"));
    m_frame.Bind(wxEVT_MENU, &MidiMenu::OnSoundNote, this, XRCID("midi_menu_sound_note"));

    m_playback.GetTransport().SetListener(this);
    // A link that did not open has nothing to poll, so the timer stays idle.
    if (m_link.IsOpen()) {
        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_link.Poll(); });
        m_poll.Start(kPollMs);
    }
}

MidiMenu::~MidiMenu()
{
    // The timer and the transport both call into this object, so both are cut off before the
    // members go. Each Unbind must name the same method, object and id as its Bind to match it.
    m_poll.Stop();
    m_playback.GetTransport().SetListener(nullptr);
    m_frame.Unbind(wxEVT_MENU, &MidiMenu::OnSendClock, this, XRCID("midi_menu_send_clock"));
    m_frame.Unbind(wxEVT_MENU, &MidiMenu::OnStartStopNote, this, XRCID("midi_menu_start_stop_note"));
    m_frame.Unbind(wxEVT_MENU, &MidiMenu::OnSoundNote, this, XRCID("midi_menu_sound_note"));
}

wxString MidiMenu::GetStatusText() const
{
    if (m_link.IsOpen()) {
        return "JACK: connected as " + wxString::FromUTF8(m_link.GetName());
    }
    return "JACK: off, " + wxString::FromUTF8(m_link.GetProblem());
}

void MidiMenu::OnsetIssued(const IssuedOnset& onset)
{
    if (onset.m_first && m_link.IsOpen()) {
        // The sets as they are now: a set added since the last run counts.
        wxString problem;
        // Set before the onset is passed on below, so the first onset of a run already finds the
        // fresh notes.
        m_link.GetSchedule().SetNotes(MidiExport::CatalogueNotes(m_sets.GetSets(), problem));
    }
    m_link.OnsetIssued(onset);
}

void MidiMenu::PlaybackEnded(double outputSeconds)
{
    m_link.PlaybackEnded(outputSeconds);
}

void MidiMenu::OnSendClock(wxCommandEvent& event)
{
    m_link.GetSchedule().SetSendClock(event.IsChecked());
    if (m_settings != nullptr) {
        m_settings->Write(kSendClockKey, event.IsChecked());
        // Flush writes the setting out now instead of when the settings object is destroyed.
        m_settings->Flush();
    }
}

void MidiMenu::OnStartStopNote(wxCommandEvent&)
{
    wxArrayString choices;
    choices.Add("None");
    for (int note = 0; note < 128; ++note) {
        choices.Add(NoteLabel(note));
    }
    wxSingleChoiceDialog dialog(&m_frame, "The note that starts and stops playing:", "Start/Stop note", choices);
    // "None" takes row 0, so note n is on row n + 1: note 60 is row 61, and -1 selects row 0. The
    // subtraction after the dialog reverses this.
    dialog.SetSelection(m_link.GetStartStopNote() + 1);
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    const int note = dialog.GetSelection() - 1;
    m_link.SetStartStopNote(note);
    if (m_settings != nullptr) {
        m_settings->Write(kStartStopNoteKey, static_cast<long>(note));
        m_settings->Flush();
    }
}

void MidiMenu::ToggleFromNote()
{
    // Goes through PlaybackCommands and not straight to the transport, so the session learns the
    // playing state and Start can still refuse a wrong loop box or tempo.
    if (m_playback.GetTransport().IsPlaying()) {
        m_playback.Stop();
    } else {
        m_playback.Start();
    }
}

void MidiMenu::OnSoundNote(wxCommandEvent&)
{
    struct Choice
    {
        wxString set;
        wxString sound;
        int note;
    };
    // Filled in step with lines, so the row picked in the dialog is also the index into this
    // vector.
    std::vector<Choice> sounds;
    wxArrayString lines;
    for (const SoundSet& set : m_sets.GetSets()) {
        if (!set.m_userSet) {
            continue;
        }
        for (const Sound& sound : set.m_sounds) {
            sounds.push_back({set.m_name, sound.m_name, sound.m_gmNote});
            lines.Add(set.m_name + ": " + sound.m_name + "  (" +
                      (sound.m_gmNote >= 0 ? wxString::Format("%d", sound.m_gmNote) : wxString("no note")) + ")");
        }
    }
    // Without a user set that has sounds, the list would be empty and there would be nothing to
    // pick.
    if (sounds.empty()) {
        MessageText::Show("The shipped sounds have their General MIDI notes. Add a set of your own with "
                          "Sounds > Add Sound Set... to give its sounds theirs.",
                          "Note of a Sound", wxOK | wxICON_INFORMATION, &m_frame);
        return;
    }
    wxSingleChoiceDialog which(&m_frame, "The sound whose MIDI note to choose:", "Note of a Sound", lines);
    if (which.ShowModal() != wxID_OK) {
        return;
    }
    const Choice& chosen = sounds[static_cast<size_t>(which.GetSelection())];
    wxArrayString notes;
    notes.Add("None");
    for (int note = GmNoteTable::kLowestNote; note <= GmNoteTable::kHighestNote; ++note) {
        notes.Add(NoteLabel(note));
    }
    wxSingleChoiceDialog note(&m_frame, "The General MIDI note of \"" + chosen.sound + "\":", "Note of a Sound",
                              notes);
    // Row 0 is "None" and kLowestNote is row 1, so kLowestNote + 2 selects row 3.
    note.SetSelection(chosen.note >= 0 ? chosen.note - GmNoteTable::kLowestNote + 1 : 0);
    if (note.ShowModal() != wxID_OK) {
        return;
    }
    // The reverse of the selection above: row 3 gives kLowestNote + 2, and row 0 gives -1 for no
    // note.
    const int picked = note.GetSelection() == 0 ? -1 : note.GetSelection() - 1 + GmNoteTable::kLowestNote;
    m_sets.SetSoundNote(chosen.set, chosen.sound, picked);
}
