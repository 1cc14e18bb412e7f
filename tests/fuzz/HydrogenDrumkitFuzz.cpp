// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the drumkit.xml reader, as text. Besides "no
// crash, no sanitizer report" it checks the reader's promises: a refused
// text leaves the set and the notes as they were, and an accepted one gives
// a named set of at most kMaxInstruments named sounds whose files are full
// paths below the kit's folder, never elsewhere, nothing loaded.
#include "HydrogenDrumkit.h"

#include "FuzzSupport.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    static wxInitializer initializer;
    Require(initializer.IsOk());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SoundSet set(wxString("Before"));
    wxString problem;
    wxArrayString leftOut;
    const bool read = HydrogenDrumkit::Parse(TextOf(data, size), "/kits/Fuzz", set, problem, leftOut);
    if (!read) {
        Require(set.m_name == "Before" && set.m_sounds.empty() && !problem.empty() && leftOut.empty());
        return 0;
    }
    Require(!set.m_name.empty() && !set.m_sounds.empty() && set.m_sounds.size() <= HydrogenDrumkit::kMaxInstruments);
    for (const Sound& sound : set.m_sounds) {
        Require(sound.m_sampleFile.StartsWith("/kits/Fuzz/") && sound.m_sampleFile.size() > 11);
        wxFileName normalised(sound.m_sampleFile);
        Require(normalised.Normalize(wxPATH_NORM_DOTS) && normalised.GetFullPath().StartsWith("/kits/Fuzz/"));
        Require(sound.m_iconFile.empty() && sound.m_sampleIndex == -1 && sound.m_iconIndex == -1);
    }
    return 0;
}
