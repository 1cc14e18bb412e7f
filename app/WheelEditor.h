// SPDX-License-Identifier: MIT
#pragma once

#include "WheelPattern.h"

class wxMenu;
class wxWheelPanel;
class wxWindow;

// The wheel commands of the Edit menu and of a wheel's own menu (clear,
// rotate, reverse, fill, Euclidean fill, copy and paste), and moving or
// copying one slot onto another. Each is one call of the session the wheel
// panels show, so one step of its history; the panels follow the session.
class WheelEditor
{
public:
    // True for the menu ids of the wheel commands ("wheel_menu_...").
    static bool IsCommand(int id);
    // Appends the wheel commands, as the wheel's menu lists them, to `menu`.
    static void AppendCommands(wxMenu& menu);

    // Runs command `id` on the wheel `wheel` shows; fills use `sound`. The
    // fill and Euclidean commands ask their numbers in a window over
    // `parent` first (the Euclidean one shows each choice on the wheel);
    // cancelled, the rhythm is as it was. True when the rhythm changed.
    static bool Run(int id, wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent);

    // Puts the sound of slot `from` (a wheel position) into slot `to` of
    // `target` with its icon, sample and volume; unless `copy`, the source
    // becomes a rest. True when anything changed.
    static bool MoveSlot(wxWheelPanel& source, int from, wxWheelPanel& target, int to, bool copy);

private:
    static bool FillEvery(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent);
    static bool EuclideanFill(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent);
};
