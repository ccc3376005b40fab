#pragma once
// The player's own keys and presses while the window shows a run they only watch (a run shown
// again): they come here instead of reaching the game, which must play as it was recorded.

#include <string>

#include "platform/math/vector.h"

namespace desktop {

class ViewerInput {
public:
    virtual ~ViewerInput() = default;
    /// A key the player pressed (by the input system's name; the phone's back key is "escape").
    virtual void key_down(const std::string& name) = 0;
    /// The mouse button or a finger pressed at `at` (screen pixels).
    virtual void press(engine::Vector2 at) = 0;
};

}  // namespace desktop
