// SPDX-License-Identifier: MIT
#pragma once

// A wheel has 1 to 16 slots: drawing, turning and the rhythm files rely on it.
constexpr int kMinSlotCount = 1;
constexpr int kMaxSlotCount = 16;

// A wheel plays its slots in a turn of 1 to 16 beats.
constexpr int kMinTurnBeats = 1;
constexpr int kMaxTurnBeats = 16;
// In place of a turn length: the turn follows the slot count (one slot a beat).
constexpr int kTurnFollowsSlots = 0;
// The most turns playback counts: slots times turns must stay an int (the
// beat number and the track's step count), so a larger count plays this many.
constexpr int kMaxLoopCount = 2147483647 / kMaxSlotCount;

// Swing delays every second slot of a turn (slots 1, 3, 5… in play order) by
// 0 to 75 percent of a slot's length.
constexpr int kMinSwing = 0;
constexpr int kMaxSwing = 75;
