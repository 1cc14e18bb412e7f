// SPDX-License-Identifier: MIT
#pragma once

// Root of every object that is not a window. Operations answer true when done
// and false when refused; nothing here throws.
class LifecycleObject
{
public:
    virtual ~LifecycleObject() = default;
    virtual bool Reset() = 0;
    virtual bool Initialize() = 0;
    virtual bool Shutdown() = 0;
};
