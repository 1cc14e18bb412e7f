// SPDX-License-Identifier: MIT
#include "IconSystem.h"

#include "SoundIconDrawing.h"

#include <new>

namespace {
// Finds or appends icons in one table and answers their positions. Both loaders search m_icons by
// name first, a path in one and prefixed initials in the other, and build an entry only on a miss.
// The system itself sits in a holder that the first GetIconSystemHolder call creates and later
// calls return.
SystemHolder<IconSystem>* g_iconSystemHolder = nullptr;
} // namespace

template <>
bool SystemHolder<IconSystem>::Create()
{
    m_instance = new (std::nothrow) IconSystem;
    return true;
}

SystemHolder<IconSystem>* GetIconSystemHolder()
{
    if (g_iconSystemHolder == nullptr) {
        g_iconSystemHolder = new SystemHolder<IconSystem>;
        g_iconSystemHolder->Create();
    }
    return g_iconSystemHolder;
}

IconSystem::IconSystem()
{
    IconSystem::Reset();
}

IconSystem::~IconSystem()
{
    IconSystem::Shutdown();
}

bool IconSystem::Reset()
{
    return true;
}

bool IconSystem::Initialize()
{
    return true;
}

bool IconSystem::Shutdown()
{
    return Reset();
}

namespace {

// Compares names one by one from the front, so the first match wins; -1 means none.
int Find(const IconEntryArray& icons, const wxString& name)
{
    for (size_t i = 0; i < icons.size(); ++i) {
        if (icons[i].m_fileName == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

int IconSystem::LoadIcon(const wxString& path)
{
    if (const int found = Find(m_icons, path); found >= 0) {
        return found;
    }
    // Appending can move the whole vector, so keep an index across loads, not a reference to an
    // entry. With three entries stored, a new one that loads answers 3.
    m_icons.emplace_back(path);
    if (!m_icons.back().m_paletteIcon.IsOk()) {
        return -1;
    }
    return static_cast<int>(m_icons.size() - 1);
}

int IconSystem::LoadDrawnIcon(const wxString& soundName)
{
    const wxString initials = SoundIconDrawing::Initials(soundName);
    const wxString key = kDrawnPrefix + initials;
    if (const int found = Find(m_icons, key); found >= 0) {
        return found;
    }
    m_icons.emplace_back(key, SoundIconDrawing::MakeBitmap(initials));
    if (!m_icons.back().m_paletteIcon.IsOk()) {
        return -1;
    }
    return static_cast<int>(m_icons.size() - 1);
}
