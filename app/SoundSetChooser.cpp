// SPDX-License-Identifier: MIT
#include "SoundSetChooser.h"

#include "AppSettings.h"
#include "DataFolder.h"
#include "IconSystem.h"
#include "MessageText.h"
#include "SoundCatalogue.h"
#include "SoundSystem.h"
#include "StartupSteps.h"
#include "SystemHolder.h"
#include "wxSoundPanel.h"

#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

namespace {

const char* const kRestLabel = "Rest";
const char* const kSoundsFolder = "Sounds";
const char* const kLoadSoundsCaption = "Error Loading Sounds";
const char* const kLoadSoundsText = "One or more sound files could not be located.";
const char* const kLoadIconsCaption = "Error Loading Icons";
const char* const kLoadIconsText = "One or more icon files could not be located.";
const char* const kLoadAdvice = "Try moving the Drovana folder to the Desktop.";
const char* const kUserSetsCaption = "Sound Sets Skipped";
const char* const kAddSetCaption = "Add Sound Set";
const char* const kAddSetPrompt = "Choose a folder of sounds or a Hydrogen drumkit";
const char* const kRemoveSetCaption = "Remove Sound Set";
// Where Debian's drumkit packages install their kits.
const char* const kDrumkitFolder = "/usr/share/hydrogen/data/drumkits";

// The sound of a set that failed to load: loading stops at the first
// failure, so it is the first sound without a sample (or icon).
const Sound* FirstUnloaded(const SoundSet& set, bool (Sound::*isLoaded)() const)
{
    for (const Sound& sound : set.m_sounds) {
        if (!(sound.*isLoaded)()) {
            return &sound;
        }
    }
    return nullptr;
}

// "text", the failed files one a line, then the advice.
wxString LoadFailureText(const char* text, const wxArrayString& failures)
{
    wxString message = wxString(text) + "\n\n";
    for (const wxString& failure : failures) {
        message += failure + "\n";
    }
    return message + "\n" + kLoadAdvice;
}

// A sample's line in the box: named by set and sound, then its file and the
// reason.
wxString SampleFailure(const SoundSet& set, const Sound& sound, const wxString& reason)
{
    const wxString entry = set.m_name + " / " + sound.m_name + ": " + sound.m_sampleFile;
    return reason.empty() ? entry : entry + " (" + reason + ")";
}

// A file in the "Sounds" folder of the data folder, as a full path.
wxString SoundsFile(const wxString& name)
{
    return wxFileName(DataFolderPath(kSoundsFolder) + name).GetFullPath();
}

SoundSystem* Sounds()
{
    return GetSoundSystemHolder()->m_instance;
}

} // namespace

SoundSetChooser::SoundSetChooser(wxWindow& window, AppSettings& settings)
    : m_window(window)
    , m_settings(settings)
{
}

bool SoundSetChooser::Load()
{
    m_restIcon = GetIconSystemHolder()->m_instance->LoadIcon(SoundsFile("rest.bmp"));
    StartupSteps::Done("frame: menus, files");
    if (!LoadSoundCatalogue(m_sets, SoundsFile("sounds.xml")) || m_sets.empty()) {
        return true;
    }
    StartupSteps::Done("catalogue");
    // Every set is tried, so the box names the failing file of each. A file
    // that is missing or whose header shows no sound that plays is found
    // here, before the frame shows; the decoding waits until the frame is on
    // the screen (DecodeSamplesLater).
    wxArrayString failedSamples;
    bool samplesFailed = false;
    for (SoundSet& set : m_sets) {
        if (set.ReserveSamples()) {
            continue;
        }
        samplesFailed = true;
        if (const Sound* sound = FirstUnloaded(set, &Sound::IsSampleLoaded)) {
            // The sound system's last error is this file's.
            failedSamples.Add(SampleFailure(set, *sound, Sounds() ? Sounds()->GetErrorText() : wxString()));
        }
    }
    StartupSteps::Done("sample files");
    if (samplesFailed) {
        MessageText::Show(LoadFailureText(kLoadSoundsText, failedSamples), kLoadSoundsCaption, wxOK | wxICON_ERROR,
                          &m_window);
        return false;
    }
    wxArrayString failedIcons;
    bool iconsFailed = false;
    for (SoundSet& set : m_sets) {
        if (set.LoadIcons()) {
            continue;
        }
        iconsFailed = true;
        if (const Sound* sound = FirstUnloaded(set, &Sound::IsIconLoaded)) {
            failedIcons.Add(set.m_name + " / " + sound->m_name + ": " + sound->m_iconFile);
        }
    }
    StartupSteps::Done("icons");
    if (iconsFailed) {
        MessageText::Show(LoadFailureText(kLoadIconsText, failedIcons), kLoadIconsCaption, wxOK | wxICON_ERROR,
                          &m_window);
        return false;
    }
    // The user's own sets come after the shipped ones, so that the shipped
    // sounds keep their numbers; one that fails is left out with a message,
    // and the program starts all the same.
    m_userSets = std::make_unique<UserSoundSets>(m_sets, UserSoundSets::DefaultPath());
    const wxString userProblems = m_userSets->LoadAtStart();
    if (!userProblems.empty()) {
        MessageText::Show(userProblems, kUserSetsCaption, wxOK | wxICON_WARNING, &m_window);
    }
    // The set chosen last time, while the catalogue still has it.
    const wxString remembered = m_settings.GetSoundSet();
    for (size_t index = 0; index < m_sets.size(); ++index) {
        if (m_sets[index].m_name == remembered) {
            m_shown = static_cast<int>(index);
        }
    }
    return true;
}

std::unique_ptr<SampleDecoding> SoundSetChooser::DecodeSamplesLater()
{
    // Nothing was reserved when the catalogue did not read.
    if (Sounds() == nullptr || !m_userSets) {
        return nullptr;
    }
    // A sample whose header was whole but that does not decode (it breaks
    // off) ends the program as a missing one does, told in the same box,
    // only once the window shows.
    return std::make_unique<SampleDecoding>(
        m_window, *Sounds(), [this](const std::vector<SampleDecoding::Failure>& failures) {
            wxArrayString lines;
            for (const SampleDecoding::Failure& failure : failures) {
                for (const SoundSet& set : m_sets) {
                    for (const Sound& sound : set.m_sounds) {
                        if (sound.m_sampleIndex == failure.sample) {
                            lines.Add(SampleFailure(set, sound, failure.reason));
                        }
                    }
                }
            }
            MessageText::Show(LoadFailureText(kLoadSoundsText, lines), kLoadSoundsCaption, wxOK | wxICON_ERROR,
                              &m_window);
            m_window.Close(true);
        });
}

void SoundSetChooser::AttachChoice(wxSoundPanel& panel)
{
    m_panel = &panel;
    ShowChoice();
    panel.Bind(wxEVT_CHOICE, &SoundSetChooser::OnChoice, this, XRCID("sound_cat_choice"));
}

const SoundSet* SoundSetChooser::GetShownSet() const
{
    return m_shown >= 0 && m_shown < static_cast<int>(m_sets.size()) ? &m_sets[static_cast<size_t>(m_shown)]
                                                                      : nullptr;
}

const SoundSetArray* SoundSetChooser::GetNamingSets()
{
    m_namingSets = m_sets;
    if (m_userSets) {
        const SoundSetArray& removed = m_userSets->Removed();
        m_namingSets.insert(m_namingSets.end(), removed.begin(), removed.end());
    }
    return &m_namingSets;
}

wxString SoundSetChooser::GetSampleName(int sample) const
{
    if (sample >= 0) {
        for (const SoundSet& set : m_sets) {
            for (const Sound& sound : set.m_sounds) {
                if (sound.m_sampleIndex == sample) {
                    return sound.m_name;
                }
            }
        }
    }
    return kRestLabel;
}

void SoundSetChooser::OnChoice(wxCommandEvent& event)
{
    const wxString name = event.GetString();
    if (name.empty()) {
        return;
    }
    if (event.GetSelection() == static_cast<int>(m_sets.size())) {
        // The last item adds a set; until one is added the choice shows the
        // set the palette shows.
        ShowChoice();
        ChooseSetToAdd();
        return;
    }
    for (size_t index = 0; index < m_sets.size(); ++index) {
        if (m_sets[index].m_name == name) {
            if (static_cast<int>(index) == m_shown) {
                return;
            }
            m_shown = static_cast<int>(index);
            m_settings.SetSoundSet(name);
            break;
        }
    }
    ShownChanged();
}

void SoundSetChooser::ShowChoice()
{
    if (m_panel == nullptr) {
        return;
    }
    wxArrayString names;
    for (const SoundSet& set : m_sets) {
        names.Add(set.m_name);
    }
    m_panel->SetCategories(names);
    if (auto* choice = wxDynamicCast(m_panel->FindWindow(XRCID("sound_cat_choice")), wxChoice)) {
        choice->SetSelection(m_shown);
    }
}

void SoundSetChooser::ShownChanged()
{
    if (m_shownChanged) {
        m_shownChanged();
    }
}

void SoundSetChooser::ChooseSetToAdd()
{
    const wxString start = wxDirExists(kDrumkitFolder) ? wxString(kDrumkitFolder) : wxGetHomeDir();
    wxDirDialog dialog(&m_window, kAddSetPrompt, start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        AddSoundSet(dialog.GetPath());
    }
}

bool SoundSetChooser::AddSoundSet(const wxString& folder)
{
    if (!m_userSets) {
        return false;
    }
    wxString report;
    const int index = m_userSets->Add(folder, report);
    if (index >= 0) {
        m_shown = index;
        m_settings.SetSoundSet(m_sets[static_cast<std::size_t>(index)].m_name);
        ShowChoice();
        ShownChanged();
    }
    if (!report.empty()) {
        MessageText::Show(report, kAddSetCaption, wxOK | (index >= 0 ? wxICON_WARNING : wxICON_ERROR), &m_window);
    }
    return index >= 0;
}

void SoundSetChooser::ChooseSetToRemove()
{
    const wxArrayString names = m_userSets ? m_userSets->Names() : wxArrayString();
    if (names.empty()) {
        MessageText::Show("You have added no sound sets. Sounds > Add Sound Set... adds a folder of sounds or a "
                          "Hydrogen drumkit.",
                          kRemoveSetCaption, wxOK | wxICON_INFORMATION, &m_window);
        return;
    }
    wxSingleChoiceDialog dialog(&m_window,
                                "Remove which sound set? Its files stay where they are; rhythms that use it "
                                "find its sounds again when you add it back.",
                                kRemoveSetCaption, names);
    if (dialog.ShowModal() == wxID_OK) {
        RemoveSoundSet(dialog.GetStringSelection());
    }
}

bool SoundSetChooser::SetSoundNote(const wxString& setName, const wxString& soundName, int note)
{
    wxString report = "there are no sets of your own";
    if (!m_userSets || !m_userSets->SetNote(setName, soundName, note, report)) {
        MessageText::Show("The MIDI note of \"" + soundName + "\" could not be kept: " + report, "MIDI Note",
                          wxOK | wxICON_ERROR, &m_window);
        return false;
    }
    return true;
}

bool SoundSetChooser::RemoveSoundSet(const wxString& name)
{
    if (!m_userSets) {
        return false;
    }
    const SoundSet* shownSet = GetShownSet();
    const wxString shown = shownSet != nullptr ? shownSet->m_name : wxString();
    wxString report;
    if (!m_userSets->Remove(name, report)) {
        MessageText::Show("The sound set \"" + name + "\" could not be removed: " + report, kRemoveSetCaption,
                          wxOK | wxICON_ERROR, &m_window);
        return false;
    }
    // The palette keeps the set it showed, or the first when that one went.
    m_shown = 0;
    for (std::size_t index = 0; index < m_sets.size(); ++index) {
        if (m_sets[index].m_name == shown) {
            m_shown = static_cast<int>(index);
        }
    }
    ShowChoice();
    ShownChanged();
    return true;
}
