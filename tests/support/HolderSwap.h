// SPDX-License-Identifier: MIT
#pragma once

#include "SystemHolder.h"

// Puts replacement into a system holder for as long as the object lives,
// and the previous instance back after.
template <class System>
class HolderSwap
{
public:
    HolderSwap(SystemHolder<System>* holder, System* replacement)
        : m_holder(holder)
        , m_previous(holder->m_instance)
    {
        m_holder->m_instance = replacement;
    }
    ~HolderSwap() { m_holder->m_instance = m_previous; }
    HolderSwap(const HolderSwap&) = delete;
    HolderSwap& operator=(const HolderSwap&) = delete;

private:
    SystemHolder<System>* m_holder;
    System* m_previous;
};
