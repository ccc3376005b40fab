#pragma once
// Presses, moves and releases of numbered pointers (0 the mouse, 1.. the fingers) into the
// game's user interface, after the pointer capture over it (the ads) had its say. Sliders under
// a held pointer follow it. No SDL here: the input mapping hands over screen pixels.

#include <map>
#include <set>

#include "platform/desktop/pointer_capture.h"
#include "platform/engine/ref.h"
#include "platform/math/vector.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace desktop {

class PointerRouter {
public:
    /// `capture` (may be null) must outlive the router.
    void set_capture(PointerCapture* capture) { capture_ = capture; }
    [[nodiscard]] PointerCapture* capture() const { return capture_; }

    /// True when the press went to the game (the capture did not take it).
    bool press(int pointer, engine::Vector2 at, engine::World& world);
    /// True when the pointer holds a slider, which follows it.
    bool move(int pointer, engine::Vector2 at);
    /// A press the game took always gets its release, also under a capture that blocks the game,
    /// so no touch key stays held.
    void release(int pointer, engine::Vector2 at, engine::World& world);

private:
    PointerCapture* capture_ = nullptr;
    std::set<int> pressing_;                                 // pointers whose press went to the game
    std::map<int, engine::Ref<engine::Component>> dragged_;  // by pointer: the slider it holds
};

}  // namespace desktop
