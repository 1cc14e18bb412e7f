// SPDX-License-Identifier: MIT
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstddef>
#include <map>
#include <tuple>
#include <utility>

// Slot icons scaled to their drawing size, kept between paints: the wheels
// repaint about every 35 ms while they turn, and scaling every icon each
// time costs more than the rest of the picture. A bitmap is reused only for
// the same icon number, the same size and the very same source image, so a
// replaced image is scaled afresh and the picture is what scaling each time
// would give.
class ScaledIconCache
{
public:
    // The one cache the wheel pictures share.
    static ScaledIconCache& Shared();

    // image scaled to size x size window pixels (nearest pixel, mask kept)
    // as a bitmap of the screen's depth; on a screen of `scale` pixels per
    // window pixel it holds that many times the pixels, so it is not
    // stretched again when drawn.
    const wxBitmap& Get(const int& icon, const wxImage& image, const int& size, double scale = 1.0);

    void Clear();

    // How many scalings Get has made since the cache was created.
    int GetScaleCount() const { return m_scaleCount; }
    std::size_t GetEntryCount() const { return m_entries.size(); }

    // Enough for three wheels of sixteen different icons at two sizes each;
    // beyond it the entry unused for longest goes.
    static constexpr std::size_t kMaxEntries = 256;

private:
    struct Entry
    {
        wxImage m_source; // holds the source's data, so its identity stays unique
        wxBitmap m_bitmap;
        unsigned long m_lastUse = 0;
    };

    void DropOldest();

    // By icon, size and scale (in hundredths).
    std::map<std::tuple<int, int, int>, Entry> m_entries;
    unsigned long m_useClock = 0;
    int m_scaleCount = 0;
};
