// SPDX-License-Identifier: MIT
#include "UserSoundSets.h"

#include "GmNoteGuess.h"
#include "GmNoteTable.h"

#include "SoundCatalogue.h"
#include "SoundFolder.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A sound without a General MIDI note gets the one its name suggests.
void GuessNotes(SoundSet& set)
{
    for (Sound& sound : set.m_sounds) {
        if (sound.m_gmNote < 0) {
            sound.m_gmNote = GuessGmNote(sound.m_name);
        }
    }
}

// Added to the whole path, extension included. LoadAtStart tells the user this name and Save
// renames to it, so both must use the same suffix.
const char* const kSetAsideSuffix = ".unreadable";

// Compares exactly, so "Kit" and "kit" count as two names.
bool HasSet(const SoundSetArray& sets, const wxString& name)
{
    return std::any_of(sets.begin(), sets.end(), [&](const SoundSet& set) { return set.m_name == name; });
}

bool SameSound(const Sound& a, const Sound& b)
{
    return a.m_name == b.m_name && a.m_description == b.m_description && a.m_iconFile == b.m_iconFile &&
           a.m_sampleFile == b.m_sampleFile;
}

bool SameSets(const SoundSetArray& a, const SoundSetArray& b)
{
    // Order counts, here and among the sounds. The form of std::equal with both ends answers false
    // when the lengths differ, where the three-iterator form would read past a shorter second
    // list.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SoundSet& x, const SoundSet& y) {
        return x.m_name == y.m_name && x.m_userSet == y.m_userSet &&
               std::equal(x.m_sounds.begin(), x.m_sounds.end(), y.m_sounds.begin(), y.m_sounds.end(), SameSound);
    });
}

// Puts a line break before each line, so the result can follow a sentence directly; an empty list
// adds nothing.
wxString Lines(const wxArrayString& lines)
{
    wxString text;
    for (const wxString& line : lines) {
        text += "\n" + line;
    }
    return text;
}

} // namespace

wxString UserSoundSets::DefaultPath()
{
    // The toolkit's own user data folder is ~/.drovana even in its XDG
    // layout; the XDG place is found by hand.
    wxString base;
    // Unset, empty and relative values all fall back to the home folder, as the XDG rules ask for
    // relative ones.
    if (!wxGetEnv("XDG_DATA_HOME", &base) || !wxFileName(base).IsAbsolute()) {
        base = wxFileName::GetHomeDir() + "/.local/share";
    }
    return wxFileName(base + "/drovana", kFileName).GetFullPath();
}

UserSoundSets::UserSoundSets(SoundSetArray& sets, const wxString& path) : m_sets(sets), m_path(path) {}

wxString UserSoundSets::LoadAtStart()
{
    m_stored.clear();
    // Anything there counts, a link to nothing excepted: a folder, a pipe or
    // a device where the catalogue should be is said, not passed over.
    if (!wxFileName::Exists(m_path, wxFILE_EXISTS_ANY)) {
        return wxString();
    }
    wxString problem;
    if (!LoadSoundCatalogue(m_stored, m_path, problem)) {
        m_stored.clear();
        // Remembered for Save, which must move the file out of the way before it writes a new
        // catalogue.
        m_unreadable = true;
        return "Your sound sets could not be read: " + problem +
               ".\n\nThey are left out; the file is kept as it is until you add a set, and then set aside as " +
               m_path + kSetAsideSuffix + ".";
    }
    wxArrayString problems;
    for (SoundSet& stored : m_stored) {
        // Set whatever the file says, since Remove and SetNote pick the user's sets in m_sets by
        // this flag.
        stored.m_userSet = true;
        GuessNotes(stored);
        // Work on a copy: LoadWhatLoads drops sounds and clears picture paths. m_stored keeps the
        // full definitions, so a file missing today is not lost from the catalogue at the next
        // Save.
        SoundSet set = stored;
        // m_sets grows in this loop, so this also catches a second set of the same name within the
        // catalogue.
        if (HasSet(m_sets, set.m_name)) {
            problems.Add("\"" + set.m_name + "\" is left out: a set of that name is already there.");
            continue;
        }
        const wxArrayString failures = set.LoadWhatLoads();
        if (set.m_sounds.empty()) {
            problems.Add("\"" + set.m_name + "\" is left out: none of its sounds could be read." + Lines(failures));
            continue;
        }
        if (!failures.empty()) {
            problems.Add("\"" + set.m_name + "\" is missing sounds that could not be read:" + Lines(failures));
        }
        m_sets.push_back(std::move(set));
    }
    if (problems.empty()) {
        return wxString();
    }
    wxString text = "Some of the sound sets you added could not be loaded:";
    for (const wxString& problem : problems) {
        text += "\n\n" + problem;
    }
    return text;
}

// Answers the new set's index in m_sets, or -1. The checks and the loading work on a local set;
// m_sets and m_stored change only once it has at least one loaded sound.
int UserSoundSets::Add(const wxString& folder, wxString& report)
{
    report.clear();
    SoundSet set;
    wxString problem;
    wxArrayString notes;
    if (!SoundFolder::Read(folder, set, problem, notes)) {
        report = "No sound set was added.\n\n" + problem;
        return -1;
    }
    // Done before the definitions are copied below, so the guessed notes go into m_stored too.
    GuessNotes(set);
    // Only what the catalogue can hold is added, so that the set is the same
    // after a restart: a name XML cannot write would cost every set.
    if (!CatalogueCanHold(set.m_name)) {
        report = "No sound set was added: the name of " + CatalogueTextForMessage(folder) +
                 " holds characters the sound catalogue cannot keep.";
        return -1;
    }
    wxArrayString unkept;
    SoundArray kept;
    for (const Sound& sound : set.m_sounds) {
        if (CatalogueCanHold(sound)) {
            kept.push_back(sound);
        } else {
            unkept.Add(CatalogueTextForMessage(sound.m_sampleFile));
        }
    }
    set.m_sounds.swap(kept);
    if (!unkept.empty()) {
        notes.Add("These files are left out: their names hold characters the sound catalogue cannot keep "
                  "(control characters such as ESC, shown as \\x1B):" +
                  Lines(unkept));
    }
    if (set.m_sounds.empty()) {
        report = "No sound set was added from " + CatalogueTextForMessage(folder) + ".";
        for (const wxString& note : notes) {
            report += "\n\n" + note;
        }
        return -1;
    }
    // Both lists count: a set left out at the start is missing from m_sets but still holds its
    // name in m_stored. If "Kit" is only there, the new one becomes "Kit (2)".
    SoundSetArray names = m_sets;
    names.insert(names.end(), m_stored.begin(), m_stored.end());
    set.m_name = UniqueName(names, set.m_name);
    set.m_userSet = true;
    const wxArrayString failures = set.LoadWhatLoads();
    if (set.m_sounds.empty()) {
        report = "No sound set was added: none of the files in " + folder + " could be read." + Lines(failures);
        return -1;
    }
    if (!failures.empty()) {
        notes.Add("These files could not be read and are left out of \"" + set.m_name + "\":" + Lines(failures));
    }
    for (const wxString& note : notes) {
        report += (report.empty() ? "" : "\n\n") + note;
    }
    // Made after loading, so it lists the sounds that were kept. Copying field by field leaves
    // loaded state out of m_stored.
    SoundSet stored(set.m_name);
    stored.m_userSet = true;
    for (const Sound& sound : set.m_sounds) {
        Sound definition;
        definition.m_name = sound.m_name;
        definition.m_description = sound.m_description;
        definition.m_iconFile = sound.m_iconFile;
        definition.m_sampleFile = sound.m_sampleFile;
        definition.m_gmNote = sound.m_gmNote;
        stored.m_sounds.push_back(definition);
    }
    m_stored.push_back(stored);
    m_sets.push_back(std::move(set));
    // A failed save does not undo the addition. The set stays in m_stored as well, so a later Save
    // that succeeds writes it.
    if (!Save(problem)) {
        // The set plays in this run all the same.
        report += (report.empty() ? "" : "\n\n") + ("\"" + m_sets.back().m_name +
                                                   "\" is added for now but will not be there next time: " + problem);
    }
    // The set was appended last, so with five sets before it the answer is 5.
    return static_cast<int>(m_sets.size() - 1);
}

bool UserSoundSets::Remove(const wxString& name, wxString& report)
{
    const auto stored = std::find_if(m_stored.begin(), m_stored.end(),
                                     [&](const SoundSet& set) { return set.m_name == name; });
    if (stored == m_stored.end()) {
        report = "\"" + name + "\" is not a sound set you added.";
        return false;
    }
    const SoundSet kept = *stored;
    // erase answers the place after the gap, and inserting there puts the set back where it was.
    // Save does not change m_stored, so the position still holds.
    const auto position = m_stored.erase(stored);
    if (!Save(report)) {
        m_stored.insert(position, kept);
        return false;
    }
    // Its samples stay in the sound system until the program ends: numbers
    // handed out are never reused within a run.
    const auto removed = std::stable_partition(
        m_sets.begin(), m_sets.end(), [&](const SoundSet& set) { return !(set.m_userSet && set.m_name == name); });
    // stable_partition leaves whole sets in the tail, where remove_if could leave moved-from ones;
    // they go to m_removed before the erase. The m_userSet test spares a shipped set of the same
    // name.
    m_removed.insert(m_removed.end(), removed, m_sets.end());
    m_sets.erase(removed, m_sets.end());
    return true;
}

bool UserSoundSets::SetNote(const wxString& setName, const wxString& soundName, int note, wxString& report)
{
    // -1 stands for no note and passes the range check.
    if (note != -1 && (note < GmNoteTable::kLowestNote || note > GmNoteTable::kHighestNote)) {
        report = wxString::Format("%d is no General MIDI percussion note (35 to 81).", note);
        return false;
    }
    const auto stored = std::find_if(m_stored.begin(), m_stored.end(),
                                     [&](const SoundSet& set) { return set.m_name == setName; });
    if (stored == m_stored.end()) {
        report = "\"" + setName + "\" is not a sound set you added.";
        return false;
    }
    const SoundSet kept = *stored;
    bool found = false;
    // Runs to the end, so sounds that share the name get the same note.
    for (Sound& sound : stored->m_sounds) {
        if (sound.m_name == soundName) {
            sound.m_gmNote = note;
            found = true;
        }
    }
    if (!found) {
        report = "\"" + setName + "\" has no sound \"" + soundName + "\".";
        return false;
    }
    if (!Save(report)) {
        *stored = kept;
        return false;
    }
    // Follows a successful Save, so a failure leaves both lists with the old note. A sound whose
    // file did not load is absent here and changes in m_stored alone.
    for (SoundSet& set : m_sets) {
        if (set.m_userSet && set.m_name == setName) {
            for (Sound& sound : set.m_sounds) {
                if (sound.m_name == soundName) {
                    sound.m_gmNote = note;
                }
            }
        }
    }
    return true;
}

wxArrayString UserSoundSets::Names() const
{
    wxArrayString names;
    // Taken from m_stored, so sets that were left out at the start are named too and can be given
    // to Remove.
    for (const SoundSet& set : m_stored) {
        names.Add(set.m_name);
    }
    return names;
}

wxString UserSoundSets::UniqueName(const SoundSetArray& sets, const wxString& wanted)
{
    wxString name = wanted;
    // Each try starts from wanted, not from the last try: with "Kit" and "Kit (2)" present the
    // answer is "Kit (3)", not "Kit (2) (3)".
    for (int n = 2; HasSet(sets, name); ++n) {
        name = wxString::Format("%s (%d)", wanted, n);
    }
    return name;
}

// Brings the file in line with the whole of m_stored, so callers change that list first and undo
// it themselves where a failure must not stand.
bool UserSoundSets::Save(wxString& problem)
{
    wxLogNull quiet;
    const wxFileName file(m_path);
    if (!file.DirExists() && !wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        problem = "the folder " + file.GetPath() + " cannot be made.";
        return false;
    }
    // Whatever stands there (a file, a folder, a pipe, a link).
    if (m_unreadable && wxFileName::Exists(m_path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) {
        // The false forbids overwriting: a file set aside earlier is kept, and Save fails instead
        // with m_unreadable still set.
        if (!wxRenameFile(m_path, m_path + kSetAsideSuffix, false)) {
            problem = m_path + " could not be read and cannot be set aside.";
            return false;
        }
        m_unreadable = false;
    }
    // LoadSoundCatalogue answers false for a catalogue without sets, which the next start would
    // report as unreadable. No sets therefore means no file.
    if (m_stored.empty()) {
        if (file.FileExists() && !wxRemoveFile(m_path)) {
            problem = m_path + " cannot be removed.";
            return false;
        }
        return true;
    }
    wxArrayString leftOut;
    const wxString document = FormatSoundCatalogue(m_stored, &leftOut);
    // FormatSoundCatalogue drops what it cannot write. Saving that document would lose those
    // sounds, so one such entry stops the save.
    if (!leftOut.empty()) {
        problem = m_path + " cannot hold " + leftOut[0] + "; the catalogue is kept as it was.";
        return false;
    }
    return WriteCatalogue(document, problem);
}

bool UserSoundSets::WriteCatalogue(const wxString& document, wxString& problem) const
{
    // The buffer may point into the string: keep the string.
    const wxScopedCharBuffer text = document.utf8_str();
    // Written beside the old file, flushed, and read back as the next start
    // will read it; only a catalogue that reads back the same replaces the
    // old one.
    wxFile out;
    // The temporary file lies in the catalogue's own folder, so the final rename stays within one
    // file system.
    const wxString temporary = wxFileName::CreateTempFileName(m_path + ".", &out);
    if (temporary.empty()) {
        problem = m_path + " cannot be written: no file can be made in " + wxFileName(m_path).GetPath() + ".";
        return false;
    }
    struct stat old{};
    mode_t mode = 0;
    if (::stat(m_path.fn_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The temporary file starts out readable by its owner alone, so it takes over the old
        // catalogue's permission bits. Without an old file it gets those of a new one: with mask
        // 022, 0666 becomes 0644.
        mode = old.st_mode & 0777;
    } else {
        // umask can only be read by setting it; the next call puts the old value back.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The chain stops at the first failure. fsync comes before the rename, so that after a crash
    // the catalogue's name does not stand for data that never reached the disk.
    const bool written = out.Write(text.data(), text.length()) == text.length() && ::fchmod(out.fd(), mode) == 0 &&
                         ::fsync(out.fd()) == 0 && out.Close();
    if (!written) {
        problem = m_path + " cannot be written: " + wxSysErrorMsgStr() + ".";
        wxRemoveFile(temporary);
        return false;
    }
    SoundSetArray readBack;
    wxString why;
    if (!LoadSoundCatalogue(readBack, temporary, why) || !SameSets(readBack, m_stored)) {
        wxRemoveFile(temporary);
        // The loader's reason names the temporary file, which is gone by now; the user is shown
        // the catalogue's path.
        why.Replace(temporary, m_path);
        problem = m_path + " would not read back as written" + (why.empty() ? wxString() : " (" + why + ")") +
                  "; the catalogue is kept as it was.";
        return false;
    }
    // The true allows replacing the old catalogue, which stays untouched up to this step.
    if (!wxRenameFile(temporary, m_path, true)) {
        wxRemoveFile(temporary);
        problem = m_path + " cannot be written.";
        return false;
    }
    return true;
}
