// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class RhythmHost;
class wxWheelPanel;
class wxWindow;
struct Rhythm;

// Moves a rhythm between the main window and a ".dv" file: it reads the
// window's wheel count, tempo and wheel panels into a Rhythm value to save
// it, and hands a value that was read back to them. It keeps no rhythm of its
// own; make one where it is needed.
class RhythmDocument
{
public:
    // host: wheel count and tempo; window: where the choice
    // "wheel_num_choice" is looked up; panels: the host's wheel panels, first
    // wheel first, read at every call (loading changes how many there are).
    RhythmDocument(RhythmHost& host, wxWindow& window, const std::vector<wxWheelPanel*>& panels);

    // Writes the window's rhythm to path, with the names of its sounds when
    // it uses a set the user added (RhythmSounds), replacing any file there only once
    // the new one is complete. False, leaving any file at path as it was,
    // when the rhythm cannot be written (see RhythmWriter) or the file cannot
    // be replaced.
    bool Save(const wxString& path);
    // The same, saying on false why (the system's text for the failing call).
    bool Save(const wxString& path, wxString& problem);

    // Reads the rhythm at path and shows it, its sounds mapped back by name
    // where the file names them (RhythmSounds). False, with nothing changed,
    // when the file is missing, unreadable, not a regular file, too large or
    // not a rhythm that RhythmReader reads (wrong counts, cut short, ...).
    bool Load(const wxString& path);
    // After a Load that answered true: why the file's extra settings (turn
    // lengths, ...) were damaged and left out; empty when they were not.
    const std::string& GetWarning() const { return m_warning; }
    // After a Load that answered true: how many of the file's wheels the
    // host keeps without showing them (the file had more than it shows).
    int GetUnshownWheelCount() const { return m_unshownWheels; }
    // After a Load that answered true: the slots whose sound is in none of
    // the host's sets now, one a line (RhythmSounds::Describe), which were
    // made rests; empty when every sound was found.
    const std::string& GetLostSounds() const { return m_lostSounds; }
    // The same, saying on false why: the system's text, or which line of the
    // file is wrong and what is wrong with it.
    bool Load(const wxString& path, wxString& problem);

    // The window's rhythm as a value: the wheel count and tempo of the host,
    // then for every panel its loop count and its icon (wheel order), sample
    // and volume (play order) lists as the panel gives them, its turn length,
    // swing and hidden slots; then the wheels the host keeps unshown.
    void Capture(Rhythm& out);

    // Shows a value that RhythmReader produced: the wheel count (and the
    // choice item for it, when the choice has one), the tempo, and every
    // wheel that was not skipped, hidden slots included (a value read from a
    // file has none, so opening a file clears them). Wheels beyond the most
    // the host shows go to it unshown, as they are.
    void Apply(const Rhythm& rhythm);

private:
    RhythmHost& m_host;
    wxWindow& m_window;
    const std::vector<wxWheelPanel*>& m_panels;
    std::string m_warning;
    std::string m_lostSounds;
    int m_unshownWheels = 0;
};
