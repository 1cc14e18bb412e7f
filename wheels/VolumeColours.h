// SPDX-License-Identifier: MIT
#pragma once

#include "SlotVolume.h"

#include <wx/colour.h>

// The fills that show a slot's volume on the wheels and on the strip, and
// the ground they lie on. Darker is louder: high is black, medium a middle
// grey and low white, so the three tell apart at a glance. Medium and low
// are lighter than the ground and each at least 3:1 in contrast from the
// ground and from each other (black, darker than the ground, keeps its blue
// outline to stand apart from it).
inline const wxColour& WheelGroundColour()
{
    static const wxColour ground(68, 68, 68);
    return ground;
}

inline wxColour VolumeFillColour(int volume)
{
    if (volume == kVolumeLow) {
        return wxColour(255, 255, 255);
    }
    if (volume == kVolumeMedium) {
        return wxColour(146, 146, 146);
    }
    return wxColour(0, 0, 0);
}

// A muted wheel's slots lie under a veil of the ground's colour this opaque
// (of 255): still there to edit, plainly not sounding.
constexpr unsigned char kMutedVeilAlpha = 176;

inline wxColour MutedVeilColour()
{
    const wxColour& ground = WheelGroundColour();
    return wxColour(ground.Red(), ground.Green(), ground.Blue(), kMutedVeilAlpha);
}
