// SPDX-License-Identifier: MIT
#pragma once

#include "SampleDecoding.h"
#include "SoundSet.h"
#include "UserSoundSets.h"

#include <wx/string.h>

#include <functional>
#include <memory>

class AppSettings;
class wxCommandEvent;
class wxSoundPanel;
class wxWindow;

// The sound sets of the program: the shipped catalogue and the sets the
// user added (Sounds > Add Sound Set... and Remove Sound Set...), which of
// them the palette shows (the sound panel's choice, remembered for the next
// start), and the sets rhythm files name their sounds by. Messages and
// dialogs open over `window`.
class SoundSetChooser
{
public:
    SoundSetChooser(wxWindow& window, AppSettings& settings);
    SoundSetChooser(const SoundSetChooser&) = delete;
    SoundSetChooser& operator=(const SoundSetChooser&) = delete;

    // Reads the catalogue, reserves every set's samples and loads its icons,
    // then the user's own sets, and shows the set chosen last time. False,
    // after telling the user which files failed, when a shipped set's
    // samples or icons are missing: the program cannot go on. A catalogue
    // that does not read leaves the palette with the rest alone.
    bool Load();

    // Decodes the reserved samples once `window` shows; a sample that does
    // not decode is told in the box of a missing one, and the window closes.
    // Null without a sound system.
    std::unique_ptr<SampleDecoding> DecodeSamplesLater();

    // The choice of `panel` lists the sets (then the item that adds one) and
    // shows the set chosen; choosing in it shows another set or adds one.
    void AttachChoice(wxSoundPanel& panel);
    // Called whenever the set shown changes.
    void SetShownHandler(std::function<void()> shown) { m_shownChanged = std::move(shown); }

    // Every set loaded, the shipped ones first.
    const SoundSetArray& GetSets() const { return m_sets; }
    // The set the palette shows, or null when there is none.
    const SoundSet* GetShownSet() const;
    int GetShownIndex() const { return m_shown; }
    // The rest's icon.
    int GetRestIcon() const { return m_restIcon; }
    // The sets loaded, and those removed in this run whose sounds may still
    // be on the wheels, for rhythm files to name their sounds by; made
    // afresh at each call.
    const SoundSetArray* GetNamingSets();
    // The name of the sound of a sample, "Rest" for none.
    wxString GetSampleName(int sample) const;

    // Sounds > Add Sound Set...: asks for a folder, then AddSoundSet.
    void ChooseSetToAdd();
    // Adds folder (of sounds, or a Hydrogen drumkit) as a set and shows it,
    // telling the user what could not be read. False when nothing was added.
    bool AddSoundSet(const wxString& folder);
    // Sounds > Remove Sound Set...: asks which, then RemoveSoundSet.
    void ChooseSetToRemove();
    // Removes a set the user added; false, after telling the user, when it
    // cannot.
    bool RemoveSoundSet(const wxString& name);

    // Gives a sound of a set the user added its General MIDI note (-1: none),
    // kept in the user's catalogue; false, after telling the user, when it
    // cannot be kept.
    bool SetSoundNote(const wxString& setName, const wxString& soundName, int note);

private:
    void OnChoice(wxCommandEvent& event);
    // The choice shows the sets and selects the one shown.
    void ShowChoice();
    void ShownChanged();

    wxWindow& m_window;
    AppSettings& m_settings;
    SoundSetArray m_sets;
    // The sets the user added, after the shipped ones in m_sets; null when
    // the catalogue did not load.
    std::unique_ptr<UserSoundSets> m_userSets;
    SoundSetArray m_namingSets;
    int m_shown = 0;
    int m_restIcon = 0;
    wxSoundPanel* m_panel = nullptr;
    std::function<void()> m_shownChanged;
};
