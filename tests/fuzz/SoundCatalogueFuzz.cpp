// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the "sounds.xml" reader, as text. Besides "no
// crash, no sanitizer report" it checks the reader's promise about the list
// it appends to: what is already there is kept (a set without a name may add
// sounds to the last set before it, by design), and a refused document
// changes nothing at all.
#include "SoundCatalogue.h"

#include "FuzzSupport.h"

#include <wx/init.h>
#include <wx/string.h>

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
    SoundSetArray sets;
    sets.emplace_back(wxString("Existing"));
    sets.back().m_sounds.emplace_back();
    sets.back().m_sounds.back().m_name = "Kept";

    const bool read = LoadSoundCatalogueFromString(sets, TextOf(data, size));

    Require(!sets.empty() && sets.front().m_name == "Existing" && !sets.front().m_sounds.empty() &&
            sets.front().m_sounds.front().m_name == "Kept");
    if (!read) {
        Require(sets.size() == 1 && sets.front().m_sounds.size() == 1);
    }
    for (const SoundSet& set : sets) {
        for (const Sound& sound : set.m_sounds) {
            // Reading loads nothing.
            Require(sound.m_sampleIndex == -1 && sound.m_iconIndex == -1);
        }
    }
    return 0;
}
