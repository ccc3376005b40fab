/*
 * Decides for each pointer whether the capture or the game gets its press, and remembers the
 * answer until the release. A release goes to the side that got the press, and a move goes to the
 * slider the press landed on.
 */
#include "platform/desktop/pointer_router.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {
// The engine's slider takes no position, so the front end moves it.
void drag(const engine::Ref<engine::Component>& dragged, engine::Vector2 at) {
    auto* slider = dynamic_cast<engine::Slider*>(dragged.get());
    if (!slider || !slider->interactable || !slider->game_object().active_in_hierarchy()) return;
    const engine::Rect r = slider->world().ui().screen_rect(slider->game_object());
    if (r.width <= 0) return;
    // The value follows the finger's place along the width: on a slider 200 pixels wide starting
    // at x 100, a pointer at 150 gives t 0.25, or 2.5 in a range of 0 to 10.
    const float t = std::clamp((at.x - r.x) / r.width, 0.0f, 1.0f);
    slider->set_value(slider->min_value + t * (slider->max_value - slider->min_value));
}
}  // namespace

bool PointerRouter::press(int pointer, engine::Vector2 at, engine::World& world) {
    if (capture_ && (capture_->pointer_down(at) || capture_->blocks_game())) return false;
    pressing_.insert(pointer);
    world.ui().pointer_down(at, pointer);
    engine::Selectable* hit = world.ui().hit(world, at);
    auto& dragged = dragged_[pointer];
    // Assigned even without a slider, so an older hold of this pointer ends.
    dragged = dynamic_cast<engine::Slider*>(hit) ? hit->ref() : engine::Ref<engine::Component>{};
    drag(dragged, at);
    return true;
}

bool PointerRouter::move(int pointer, engine::Vector2 at) {
    auto it = dragged_.find(pointer);
    if (it == dragged_.end() || !it->second) return false;
    drag(it->second, at);
    return true;
}

void PointerRouter::release(int pointer, engine::Vector2 at, engine::World& world) {
    dragged_.erase(pointer);
    if (pressing_.erase(pointer)) {
        world.ui().pointer_up(at, pointer);
        return;
    }
    if (capture_) capture_->pointer_up(at);
}

}  // namespace desktop
