// SPDX-License-Identifier: MIT
#pragma once

#include "SlotLimits.h"

#include <wx/dynarray.h>

// Volume levels of a slot, as the sound system takes them.
constexpr int kVolumeHigh = 255, kVolumeMedium = 130, kVolumeLow = 65;

// The level a click gives: high -> low -> medium -> high. Values between the
// levels go up to the next level; a value below low has no next level and is
// answered unchanged (see IsCyclableVolume).
inline int NextVolumeLevel(int volume)
{
    if (volume >= kVolumeHigh) {
        return kVolumeLow;
    }
    if (volume >= kVolumeMedium) {
        return kVolumeHigh;
    }
    if (volume >= kVolumeLow) {
        return kVolumeMedium;
    }
    return volume;
}

inline bool IsCyclableVolume(int volume) { return volume >= kVolumeLow; }

// A wheel of n slots numbers them by place (wheel order i, clockwise from the
// pointer) and by the order they sound (play order k): k = (n - i) mod n, so
// wheel slot 0 sounds first, then n - 1, n - 2, ..., 1. The mapping is its own
// inverse, so the same function converts either way. Answers -1 for an index
// outside 0..n-1 or for n < 1.
inline int ConvertSlotIndex(int index, int slotCount)
{
    if (slotCount < 1 || index < 0 || index >= slotCount) {
        return -1;
    }
    return (slotCount - index) % slotCount;
}

// A whole list in the other order: [e0, e(n-1), e(n-2), ..., e1]. Volume lists
// come in play order from a rhythm file and go to the picture in wheel order.
inline wxArrayInt ConvertSlotOrder(const wxArrayInt& list)
{
    wxArrayInt converted;
    const int count = static_cast<int>(list.GetCount());
    converted.Alloc(list.GetCount());
    for (int i = 0; i < count; ++i) {
        converted.Add(list[ConvertSlotIndex(i, count)]);
    }
    return converted;
}

// Pads a volume list with high entries until it has at least `count` entries:
// every slot that can be drawn or played has a volume to read.
inline void PadVolumes(wxArrayInt& volumes, int count)
{
    while (static_cast<int>(volumes.GetCount()) < count) {
        volumes.Add(kVolumeHigh);
    }
}
