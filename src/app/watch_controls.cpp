#include "app/watch_controls.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace app {

namespace {

struct ViewCall {
    std::string_view type, method;
};

/// The calls that move the camera and nothing else in the game.
constexpr ViewCall view_calls[] = {{"CameraFollow", "change_camera_mode"}};

bool is_view_call(const engine::Binding& b) {
    return std::any_of(std::begin(view_calls), std::end(view_calls), [&](const ViewCall& c) { return c.type == b.type && c.method == b.method; });
}

}  // namespace

bool WatchControls::only_changes_view(const engine::Button& button) {
    const auto& calls = button.on_click.bindings;
    return !calls.empty() && std::all_of(calls.begin(), calls.end(), is_view_call) && button.on_pointer_down.empty() &&
           button.on_pointer_up.empty();
}

void WatchControls::key_down(const std::string& name) {
    if (name == "escape") leave_ = true;
}

void WatchControls::press(engine::Vector2 at) {
    auto* button = dynamic_cast<engine::Button*>(world_.ui().hit(world_, at));
    if (!button || !only_changes_view(*button)) return;
    // A click aimed at the button, not a pointer of its own: the run's recorded pointers press
    // the same interface, and a press of the player's must not take one of theirs.
    (void)world_.ui().click(button->game_object());
}

}  // namespace app
