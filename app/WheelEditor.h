// SPDX-License-Identifier: MIT
#pragma once

#include "WheelPattern.h"

#include <optional>

class wxMenu;
class wxWheelPanel;
class wxWindow;

// The wheel commands of the Edit menu and of a wheel's own menu (clear,
// rotate, reverse, fill, Euclidean fill, copy and paste), and moving or
// copying one slot onto another. Each acts on the wheel panels it is given
// and answers whether the rhythm changed; the caller records that as one edit.
class WheelEditor
{
public:
    // True for the menu ids of the wheel commands ("wheel_menu_...").
    static bool IsCommand(int id);
    // Appends the wheel commands, as the wheel's menu lists them, to `menu`.
    static void AppendCommands(wxMenu& menu);

    // Runs command `id` on `wheel`; fills use `sound`. The fill and Euclidean
    // commands ask their numbers in a window over `parent` first; cancelled,
    // the wheel is as it was. True when the wheel changed.
    bool Run(int id, wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent);

    // Whether Paste onto Wheel has anything to paste.
    bool HasCopy() const { return m_copied.has_value(); }

    // Puts the sound of slot `from` (a wheel position) into slot `to` of
    // `target` with its icon, sample and volume; unless `copy`, the source
    // becomes a rest. True when anything changed.
    static bool MoveSlot(wxWheelPanel& source, int from, wxWheelPanel& target, int to, bool copy);

private:
    bool FillEvery(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent);
    bool EuclideanFill(wxWheelPanel& wheel, const WheelSlot& sound, wxWindow* parent);
    bool Paste(wxWheelPanel& wheel);

    // The slots of the wheel last copied, in play order.
    std::optional<SlotPattern> m_copied;
};
