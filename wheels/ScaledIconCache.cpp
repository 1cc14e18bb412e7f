// SPDX-License-Identifier: MIT
#include "ScaledIconCache.h"

#include <algorithm>
#include <cmath>

ScaledIconCache& ScaledIconCache::Shared()
{
    // Lives for the program's life, like the drawing pens.
    static ScaledIconCache* cache = new ScaledIconCache;
    return *cache;
}

const wxBitmap& ScaledIconCache::Get(const int& icon, const wxImage& image, const int& size, double scale)
{
    // The scale goes in as whole hundredths, 1.25 as 125, so keys compare exactly.
    const auto key = std::make_tuple(icon, size, static_cast<int>(std::lround(scale * 100)));
    auto found = m_entries.find(key);
    if (found != m_entries.end() && found->second.m_source.IsSameAs(image)) {
        found->second.m_lastUse = ++m_useClock;
        return found->second.m_bitmap;
    }
    // A known key with another source image overwrites its own entry, so room is made only for a
    // new key.
    if (found == m_entries.end() && m_entries.size() >= kMaxEntries) {
        DropOldest();
    }
    Entry& entry = m_entries[key];
    entry.m_source = image;
    // Size 20 at scale 1.5 gives 30 pixels; at least 1, as an image cannot be scaled to nothing.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * scale)));
    entry.m_bitmap = wxBitmap(image.Scale(pixels, pixels), -1, scale);
    entry.m_lastUse = ++m_useClock;
    ++m_scaleCount;
    return entry.m_bitmap;
}

void ScaledIconCache::Clear()
{
    m_entries.clear();
}

// Looks through all entries for the smallest use number, which Get raises at every call. The test
// at the end covers an empty map.
void ScaledIconCache::DropOldest()
{
    auto oldest = m_entries.begin();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->second.m_lastUse < oldest->second.m_lastUse) {
            oldest = it;
        }
    }
    if (oldest != m_entries.end()) {
        m_entries.erase(oldest);
    }
}
