#pragma once

// A wheel has 1 to 16 slots: drawing, turning and the rhythm files rely on it.
constexpr int kMinSlotCount = 1;
constexpr int kMaxSlotCount = 16;

// The most turns playback counts: slots times turns must stay an int (the
// beat number and the track's step count), so a larger count plays this many.
constexpr int kMaxLoopCount = 2147483647 / kMaxSlotCount;
