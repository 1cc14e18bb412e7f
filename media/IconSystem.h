// SPDX-License-Identifier: MIT
#pragma once

#include "IconEntry.h"
#include "LifecycleObject.h"
#include "SystemHolder.h"

#include <wx/string.h>

#include <vector>

// The icon table; an entry's position is its icon index. Entries are only
// appended, so an index stays valid for the whole run.
using IconEntryArray = std::vector<IconEntry>;

// The store of every icon the program shows, loaded once per path.
class IconSystem : public LifecycleObject
{
public:
    IconSystem();
    ~IconSystem() override;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;

    // Answers the icon index of path (loading it on first request), or -1
    // when its palette icon could not be made. Paths are compared exactly,
    // letter case counting. A failed entry stays in the table, and a later
    // request for the same path answers its position.
    virtual int LoadIcon(const wxString& path);
    // The icon index of the drawn icon of a sound with no picture: its
    // initials on a plate (SoundIconDrawing). Sounds with the same initials
    // share one entry, drawn once.
    virtual int LoadDrawnIcon(const wxString& soundName);

    // The prefix of the table names of drawn icons; no file path has it.
    static constexpr const char* kDrawnPrefix = "drawn:";

    IconEntryArray m_icons;
};
