// SPDX-License-Identifier: MIT
// The user's catalogue round trip: sets made from arbitrary text are written
// by FormatSoundCatalogue and read back by the reader the program starts
// with. What is read back must be the sets written, field by field (without
// the blanks around the texts, which the reader never keeps), less exactly
// the sounds and sets whose texts XML cannot hold, each of them named; the
// document must read whenever a set is kept.
//
// The input is text (FuzzSupport's TextOf): sets are parted by U+001D, the
// fields of a set by U+001F: the set's name, then name, description, icon and
// file of each sound in turn (a "/" is put before non-empty paths, so that
// they stay as written). Odd sets are the user's.
#include "SoundCatalogue.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>
#include <wx/init.h>
#include <wx/string.h>
#include <wx/tokenzr.h>

#include <cstddef>
#include <cstdint>

namespace {

const wxChar kSetSeparator = wxChar(0x1D);
const wxChar kFieldSeparator = wxChar(0x1F);

wxString PathOf(const wxString& field)
{
    return field.empty() ? field : "/" + field;
}

SoundSetArray SetsOf(const wxString& text)
{
    SoundSetArray sets;
    const wxArrayString parts = wxSplit(text, kSetSeparator, wxChar(0));
    for (const wxString& part : parts) {
        const wxArrayString fields = wxSplit(part, kFieldSeparator, wxChar(0));
        SoundSet set(fields.empty() ? wxString() : fields[0]);
        set.m_userSet = sets.size() % 2 == 1;
        for (std::size_t f = 1; f < fields.size(); f += 4) {
            Sound sound;
            const auto field = [&](std::size_t k) { return f + k < fields.size() ? fields[f + k] : wxString(); };
            sound.m_name = field(0);
            sound.m_description = field(1);
            sound.m_iconFile = PathOf(field(2));
            sound.m_sampleFile = PathOf(field(3));
            set.m_sounds.push_back(sound);
        }
        sets.push_back(set);
    }
    return sets;
}

// What the reader gives back of set: no sound XML cannot hold, every text
// without the blanks around it.
SoundSet Expected(const SoundSet& set, std::size_t& leftOut)
{
    SoundSet expected(TrimmedCatalogueText(set.m_name));
    expected.m_userSet = set.m_userSet;
    for (const Sound& sound : set.m_sounds) {
        if (!CatalogueCanHold(sound)) {
            ++leftOut;
            continue;
        }
        Sound kept;
        kept.m_name = TrimmedCatalogueText(sound.m_name);
        kept.m_description = TrimmedCatalogueText(sound.m_description);
        kept.m_iconFile = TrimmedCatalogueText(sound.m_iconFile);
        kept.m_sampleFile = TrimmedCatalogueText(sound.m_sampleFile);
        expected.m_sounds.push_back(kept);
    }
    return expected;
}

bool Same(const Sound& a, const Sound& b)
{
    return a.m_name == b.m_name && a.m_description == b.m_description && a.m_iconFile == b.m_iconFile &&
           a.m_sampleFile == b.m_sampleFile && a.m_sampleIndex == -1 && a.m_iconIndex == -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    static wxInitializer initializer;
    Require(initializer.IsOk());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SoundSetArray sets = SetsOf(TextOf(data, size));
    SoundSetArray expected;
    std::size_t leftOut = 0;
    for (const SoundSet& set : sets) {
        if (!CatalogueCanHold(set.m_name)) {
            ++leftOut;
            continue;
        }
        expected.push_back(Expected(set, leftOut));
    }

    wxArrayString named;
    const wxString document = FormatSoundCatalogue(sets, &named);
    Require(named.size() == leftOut);
    SoundSetArray read;
    const bool ok = LoadSoundCatalogueFromString(read, document);
    // Only a catalogue of no set at all is refused (an empty SOUNDSETS).
    Require(ok == !expected.empty());
    Require(read.size() == expected.size());
    for (std::size_t s = 0; s < read.size(); ++s) {
        Require(read[s].m_name == expected[s].m_name && read[s].m_userSet == expected[s].m_userSet);
        Require(read[s].m_sounds.size() == expected[s].m_sounds.size());
        for (std::size_t k = 0; k < read[s].m_sounds.size(); ++k) {
            Require(Same(read[s].m_sounds[k], expected[s].m_sounds[k]));
        }
    }
    return 0;
}
