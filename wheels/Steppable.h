// SPDX-License-Identifier: MIT
#pragma once

#include "LifecycleObject.h"

// Something that moves on with time: a wheel picture turns, a track plays its
// next step. Rewind brings it back to where it starts.
class Steppable : public LifecycleObject
{
public:
    ~Steppable() override = default;
    virtual bool Step(double seconds) = 0;
    virtual bool Rewind() = 0;
};
