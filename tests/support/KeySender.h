// SPDX-License-Identifier: MIT
#pragma once

// Sends keys to whatever has the keyboard, one per timer tick: a popup menu
// runs its own loop, so the keys that answer it must come from a timer
// inside that loop.

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstddef>
#include <utility>
#include <vector>

class KeySender : public wxTimer
{
public:
    explicit KeySender(std::vector<int> keys)
        : m_keys(std::move(keys))
    {
    }
    void Notify() override
    {
        if (m_next < m_keys.size()) {
            wxUIActionSimulator().Char(m_keys[m_next++]);
        } else {
            Stop();
        }
    }
    bool Done() const { return m_next >= m_keys.size(); }

private:
    std::vector<int> m_keys;
    std::size_t m_next = 0;
};
