// SPDX-License-Identifier: MIT
#include "HiddenSlots.h"

#include "SlotVolume.h"

#include <algorithm>

namespace {

constexpr int kRestIcon = 0;
constexpr int kRestSample = -1;

} // namespace

SlotContent SlotContent::Rest()
{
    return SlotContent{kRestIcon, kRestSample, kVolumeHigh};
}

void HiddenSlots::Resize(std::vector<SlotContent>& visible, int n)
{
    const int count = static_cast<int>(visible.size());
    n = std::max(n, 0);
    if (n < count) {
        // With A B C D visible, E hidden and n = 2, the hidden list becomes C D E. The copy has to
        // come before the resize, which destroys those steps.
        m_hidden.insert(m_hidden.begin(), visible.begin() + n, visible.end());
        visible.resize(static_cast<std::size_t>(n));
    } else if (n > count) {
        const int shown = std::min(n - count, static_cast<int>(m_hidden.size()));
        visible.insert(visible.end(), m_hidden.begin(), m_hidden.begin() + shown);
        m_hidden.erase(m_hidden.begin(), m_hidden.begin() + shown);
        // Adds rests only for places the hidden slots could not fill: 4 visible, 1 hidden and n =
        // 8 gives 3 rests.
        visible.resize(static_cast<std::size_t>(n), SlotContent::Rest());
    }
    TrimRests();
}

void HiddenSlots::Set(std::vector<SlotContent> hidden)
{
    m_hidden = std::move(hidden);
    TrimRests();
}

void HiddenSlots::TrimRests()
{
    // Stops at the last slot that is not a rest, so rests between hidden sounds keep their steps.
    while (!m_hidden.empty() && m_hidden.back() == SlotContent::Rest()) {
        m_hidden.pop_back();
    }
}
