// Feeds arbitrary bytes to the drumkit.xml reader, as text. Besides "no
// crash, no sanitizer report" it checks the reader's promises: a refused
// text leaves the set as it was, and an accepted one gives a named set of
// named sounds whose files are full paths in or below the kit's folder (or
// absolute as the kit wrote them), nothing loaded.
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
    const bool read = HydrogenDrumkit::Parse(TextOf(data, size), "/kits/Fuzz", set, problem);
    if (!read) {
        Require(set.m_name == "Before" && set.m_sounds.empty() && !problem.empty());
        return 0;
    }
    Require(!set.m_name.empty() && !set.m_sounds.empty());
    for (const Sound& sound : set.m_sounds) {
        Require(!sound.m_sampleFile.empty() && wxFileName(sound.m_sampleFile).IsAbsolute());
        Require(sound.m_iconFile.empty() && sound.m_sampleIndex == -1 && sound.m_iconIndex == -1);
    }
    return 0;
}
