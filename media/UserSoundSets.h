// SPDX-License-Identifier: MIT
#pragma once

#include "SoundSet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The sound sets the user added, kept in a catalogue of their own in the
// user's data folder ("user-sounds.xml", in the format of the shipped
// "sounds.xml" with full paths). They come after the shipped sets, so that
// the sample numbers of the shipped sounds, which rhythm files hold, stay as
// they are.
//
// What the catalogue holds is kept as written even when some of it does not
// load this time (a folder on a drive that is not mounted): loading leaves
// such sounds and sets out of the program's list only, and the next write
// keeps them.
//
// Every sound of a user's set has a General MIDI note for the MIDI export
// and the MIDI output: the one kept in the catalogue (GMNOTE), or the one
// its name suggests (GuessGmNote) when it has none.
//
// A catalogue is only written when it reads back: it is written beside the
// old one, read back as the next start reads it (kMaxCatalogueBytes, XML),
// and only when it gives the same sets does it replace the old one. A sound
// whose name or file the catalogue cannot hold (SoundCatalogue.h) is never
// added, so that no name can cost the other sets.
class UserSoundSets
{
public:
    static constexpr const char* kFileName = "user-sounds.xml";

    // The catalogue in the user's data folder (under $XDG_DATA_HOME, by
    // default ~/.local/share/drovana/).
    static wxString DefaultPath();

    // sets: the program's list, which the operations below add to and take
    // from; path: the user's catalogue.
    UserSoundSets(SoundSetArray& sets, const wxString& path);

    // Appends the catalogue's sets to the list, loading what loads: a sound
    // whose file does not load is left out, a set with no sound left is
    // skipped. Answers what to tell the user, or "" when everything loaded
    // or there is no catalogue; a catalogue that cannot be read (not XML,
    // too large, a folder, a pipe or a device) is named with the reason.
    // Never fails: the program starts with the sets that loaded.
    wxString LoadAtStart();

    // Reads folder as a new set (SoundFolder), named uniquely among the
    // list's sets, loads it and appends it, then writes the catalogue.
    // Answers its index in the list, or -1 when nothing was added. report
    // says what the user should know: the files that could not be read or
    // whose names the catalogue cannot hold, the instruments of a kit left
    // out (the rest of the set is added), or why nothing was added.
    int Add(const wxString& folder, wxString& report);

    // Takes the user's set of that name out of the catalogue and the list.
    // False, with report saying why, when it is no user set or the catalogue
    // cannot be written (then nothing changes).
    bool Remove(const wxString& name, wxString& report);

    // Gives the sound soundName of the user's set setName the General MIDI
    // note `note` (35..81, or -1 for none) and writes the catalogue. False,
    // with report saying why and nothing changed, when there is no such
    // sound of a user's set, the note is no percussion note, or the
    // catalogue cannot be written.
    bool SetNote(const wxString& setName, const wxString& soundName, int note, wxString& report);

    // The user's sets the catalogue holds, loaded or not, in order.
    wxArrayString Names() const;

    // The sets removed in this run, as they were loaded: their sounds may
    // still be on the wheels (their samples stay loaded until the program
    // ends), and a rhythm saved now must still name them.
    const SoundSetArray& Removed() const { return m_removed; }

    // wanted, or "wanted (2)", "wanted (3)", ... : the first that no set of
    // sets is called.
    static wxString UniqueName(const SoundSetArray& sets, const wxString& wanted);

private:
    bool Save(wxString& problem);
    // Replaces the catalogue with document once it reads back as m_stored.
    bool WriteCatalogue(const wxString& document, wxString& problem) const;

    SoundSetArray& m_sets;
    wxString m_path;
    // The catalogue as read and changed since, nothing loaded.
    SoundSetArray m_stored;
    SoundSetArray m_removed;
    // The catalogue could not be read: it is set aside before it is
    // written over.
    bool m_unreadable = false;
};
