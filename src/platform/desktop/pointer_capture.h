#pragma once
// A layer drawn over the game (the ads) that sees pointer events before the game's widgets.

#include "platform/math/vector.h"

namespace desktop {

class PointerCapture {
public:
    virtual ~PointerCapture() = default;
    /// True when the press or release at `at` (screen pixels) was taken: the game does not see it.
    virtual bool pointer_down(engine::Vector2 at) = 0;
    virtual bool pointer_up(engine::Vector2 at) = 0;
    /// True while the game underneath gets no input at all (a full-screen ad).
    [[nodiscard]] virtual bool blocks_game() const = 0;
};

}  // namespace desktop
