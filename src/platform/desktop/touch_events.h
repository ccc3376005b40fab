#pragma once
// Fingers touching the window, made up: a windowed script's touches go through the same event
// queue, finger routing and ad overlay as a player's.

#include <cstdint>

namespace desktop {

/// Queues a finger touching down (`down`) or lifting at `x`, `y` in fractions of the window
/// (0..1 from the top left). False, when SDL refuses the event.
bool push_touch(std::int64_t finger, bool down, float x, float y);

}  // namespace desktop
