// SPDX-License-Identifier: MIT
#pragma once

#include "LifecycleObject.h"

#include <wx/dc.h>

// Something that paints itself whole onto any device context.
class Drawable : public LifecycleObject
{
public:
    ~Drawable() override = default;
    virtual void Draw(wxDC& dc) = 0;
};
