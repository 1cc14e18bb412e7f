// SPDX-License-Identifier: MIT
#include "CommandLineSounds.h"

#include "DataFolder.h"
#include "RhythmSession.h"
#include "RhythmSounds.h"
#include "SoundCatalogue.h"
#include "UserSoundSets.h"

#include <wx/filename.h>
#include <wx/log.h>

// Rebuilds the table of sounds the window has and reads rhythms against it. Load comes first: it
// joins the shipped and the user's sets in m_sets and numbers their sounds straight through.
// SamplePaths and LoadIcons walk the sets in that same order, so a path's place in the list equals
// its sound's m_sampleIndex. ReadRhythm restores named sounds from these sets and gathers
// warnings, among them the one Load kept in m_catalogueWarning.
bool CommandLineSounds::Load(std::string& problem)
{
    const wxString catalogue = DataFolderPath("Sounds") + "sounds.xml";
    m_sets.clear();
    wxLogNull quiet;
    if (!LoadSoundCatalogue(m_sets, catalogue)) {
        problem = std::string(catalogue.utf8_str()) + ": cannot read the sound catalogue";
        return false;
    }
    SoundSetArray userSets;
    const wxString userCatalogue = UserSoundSets::DefaultPath();
    m_catalogueWarning.clear();
    // Having no user catalogue is normal and gives no warning. One that cannot be read gives a
    // warning, but Load still succeeds with the shipped sets.
    if (wxFileName::FileExists(userCatalogue)) {
        if (LoadSoundCatalogue(userSets, userCatalogue)) {
            m_sets.insert(m_sets.end(), userSets.begin(), userSets.end());
        } else {
            m_catalogueWarning = std::string(userCatalogue.utf8_str()) +
                                 ": the sound sets you added could not be read (it is not a sound catalogue); "
                                 "their sounds are left out";
        }
    }
    // The program's sample table grows by one with every sound it loads,
    // one that fails keeping its place.
    int position = 0;
    // The count runs on across sets: with three shipped sounds and two of the user's, the shipped
    // ones get 0 to 2 and the user's 3 and 4.
    for (SoundSet& set : m_sets) {
        for (Sound& sound : set.m_sounds) {
            sound.m_sampleIndex = position++;
        }
    }
    return true;
}

std::vector<std::string> CommandLineSounds::SamplePaths() const
{
    std::vector<std::string> paths;
    for (const SoundSet& set : m_sets) {
        for (const Sound& sound : set.m_sounds) {
            // No sound is skipped, whatever its path, since a gap would shift the number of every
            // later one.
            paths.emplace_back(sound.m_sampleFile.fn_str());
        }
    }
    return paths;
}

bool CommandLineSounds::ReadRhythm(const std::string& path, Rhythm& rhythm, std::string& problem,
                                   std::string& warnings) const
{
    // Opened as the window opens it, by the same session code, so that an
    // export from here and one from the window start from the same rhythm.
    RhythmSession session;
    session.SetRestIcon(kRestIcon);
    // The callback holds this, which is sound because the session is local and ends with the call.
    session.SetSoundNaming(nullptr, [this](Rhythm& read) {
        return RhythmSounds::Describe(RhythmSounds(m_sets, kRestIcon).Restore(read));
    });
    wxString refusal;
    RhythmSession::OpenReport report;
    // A refused file leaves rhythm and warnings as the caller passed them; only problem is set.
    if (!session.Open(wxString(path.c_str(), *wxConvFileName), refusal, &report)) {
        problem = std::string(refusal.mb_str());
        return false;
    }
    rhythm = session.GetRhythm();
    warnings.clear();
    const auto add = [&warnings](const std::string& warning) {
        warnings += (warnings.empty() ? "" : "\n") + warning;
    };
    if (!m_catalogueWarning.empty()) {
        add(m_catalogueWarning);
    }
    if (!report.m_extrasWarning.empty()) {
        add(path + ": the extra settings at the end are damaged (" + report.m_extrasWarning +
            ") and are left out: every wheel plays one slot a beat");
    }
    if (!report.m_lostSounds.empty()) {
        add(path + ": these slots' sounds are in no sound set now and are exported as rests:\n" +
            report.m_lostSounds);
    }
    return true;
}

void CommandLineSounds::LoadIcons()
{
    for (SoundSet& set : m_sets) {
        for (Sound& sound : set.m_sounds) {
            // A second try is made only when a named picture failed: with the name cleared,
            // LoadIcon draws one instead. A sound without an icon file gets a single try.
            if (!sound.LoadIcon() && !sound.m_iconFile.empty()) {
                sound.m_iconFile.clear();
                sound.LoadIcon();
            }
        }
    }
}
