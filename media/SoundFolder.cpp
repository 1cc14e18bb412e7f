// SPDX-License-Identifier: MIT
#include "SoundFolder.h"

#include "HydrogenDrumkit.h"
#include "SoundCatalogue.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sndfile.h>

#include <algorithm>

namespace {

// Names libsndfile's own list does not give but its formats use.
const char* const kMoreExtensions[] = {"aif", "aifc", "ogg", "opus", "wave"};
// Tried in this order. The spellings matter where the file system tells letter case apart:
// "kick.bMp" is not found there.
const char* const kPictureExtensions[] = {"bmp", "BMP", "Bmp"};

wxArrayString AskLibsndfile()
{
    wxArrayString extensions;
    int count = 0;
    // These commands ask the library itself, so they take no open file. Should this one fail,
    // count stays 0 and the list holds just kMoreExtensions.
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) == 0 && info.extension != nullptr) {
            // Lower case, because Read lowers a file's extension before it looks it up here:
            // "KICK.WAV" is found as "wav".
            extensions.Add(wxString(info.extension).Lower());
        }
    }
    for (const char* extra : kMoreExtensions) {
        if (extensions.Index(extra) == wxNOT_FOUND) {
            extensions.Add(extra);
        }
    }
    return extensions;
}

// Swaps the extension on a copy, so "kit/kick.wav" looks for "kit/kick.bmp". An empty answer
// leaves the sound without a picture path.
wxString PictureBeside(const wxFileName& file)
{
    for (const char* extension : kPictureExtensions) {
        wxFileName picture(file);
        picture.SetExt(extension);
        if (picture.FileExists()) {
            return picture.GetFullPath();
        }
    }
    return wxString();
}

} // namespace

const wxArrayString& SoundFolder::SoundExtensions()
{
    // Built at the first call and kept, so libsndfile is asked once and the reference handed out
    // stays valid.
    static const wxArrayString extensions = AskLibsndfile();
    return extensions;
}

wxString SoundFolder::NameOf(const wxString& folder)
{
    // DirName takes the whole text as a folder, so "/home/me/kit" and "/home/me/kit/" both end in
    // "kit". The root "/" has no last folder and gives "Sounds".
    const wxArrayString dirs = wxFileName::DirName(folder).GetDirs();
    const wxString name = dirs.empty() ? wxString() : TrimmedCatalogueText(dirs.Last());
    return name.empty() ? wxString("Sounds") : name;
}

bool SoundFolder::Read(const wxString& folder, SoundSet& out, wxString& problem, wxArrayString& leftOut)
{
    if (!wxFileName::DirExists(folder)) {
        problem = folder + ": is not a folder";
        return false;
    }
    if (wxFileName::FileExists(wxFileName(folder, HydrogenDrumkit::kFileName).GetFullPath())) {
        return HydrogenDrumkit::Read(folder, out, problem, leftOut);
    }
    // Keeps the toolkit's own messages quiet until the return; the caller gets the reason in
    // problem instead.
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) {
        problem = folder + ": cannot be read";
        return false;
    }
    wxArrayString names;
    wxString name;
    // wxDIR_FILES alone leaves out subfolders and hidden files.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name)) {
        if (SoundExtensions().Index(wxFileName(name).GetExt().Lower()) != wxNOT_FOUND) {
            names.Add(name);
        }
    }
    // Letter case second, so that "Kick" and "kick" keep one order.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int folded = a.CmpNoCase(b);
        return folded != 0 ? folded < 0 : a < b;
    });
    SoundSet set(NameOf(folder));
    for (const wxString& fileName : names) {
        const wxFileName file(folder, fileName);
        Sound sound;
        sound.m_name = TrimmedCatalogueText(file.GetName());
        sound.m_sampleFile = file.GetFullPath();
        sound.m_iconFile = PictureBeside(file);
        set.m_sounds.push_back(sound);
    }
    if (set.m_sounds.empty()) {
        problem = folder + ": holds no sound files (WAV, AIFF, FLAC, Ogg) and no drumkit.xml";
        return false;
    }
    // Reached only with at least one sound; the failures above leave out untouched.
    out = std::move(set);
    return true;
}
