/*
 * Turns the frame's key state into values and calls on the train controller beside it. Nothing
 * moves here: the controller's physics step reads the throttle, brake and speed limit later. The
 * lock covers only the first block of update(), so the keys after it work either way.
 */
#include "platform/rail/player_input.h"

#include <algorithm>

#include "platform/engine/input.h"
#include "platform/engine/world.h"
#include "platform/rail/handles.h"
#include "platform/rail/train_controller.h"

namespace rail {

TrainController& PlayerInput::train() const {
    auto found = game_object().get_component<TrainController>();
    if (!found) throw engine::NullReferenceError("player input on '" + game_object().name + "' has no train controller beside it");
    return *found;
}

bool PlayerInput::locked() const { return controls && !controls->active_in_hierarchy(); }

void PlayerInput::update() {
    auto& t = train();
    const auto& input = world().input();
    const auto& k = key_bindings;

    if (locked()) {
        // Written on each locked frame, so a throttle held when the lock sets in does not stay on.
        t.acceleration = 0;
    } else {
        if (input.get_key_down(k.toggle_engine)) t.engine_on = !t.engine_on;

        const bool forward = input.get_key(k.forward), reverse = input.get_key(k.reverse);
        t.acceleration = forward == reverse ? 0.0f : (forward ? 1.0f : -1.0f);

        // With a step of 10 and a top of 120, a limit of 115 goes up to 120, not 125; on the way
        // down 5 ends at 0.
        if (input.get_key_down(k.speed_up)) t.max_speed = std::min(t.max_speed + speed_step, top_speed);
        if (input.get_key_down(k.speed_down)) t.max_speed = std::max(t.max_speed - speed_step, 0.0f);
    }

    // Under automatic brakes the physics step writes the brake itself, and a write here would
    // overrule it between steps.
    if (!t.automatic_brakes) t.brake = input.get_key(k.brakes) ? 1.0f : 0.0f;

    if (input.get_key_down(k.lights)) t.toggle_lights();
    if (input.get_key_down(k.internal_lights)) t.toggle_internal_lights();
    if (input.get_key_down(k.honk)) t.honk();
    if (input.get_key_down(k.bell)) t.toggle_bell();
    if (input.get_key_down(k.right_cabin_door) && is_set(t.doors_controller)) t.doors_controller->toggle_right_cabin_door();
}

void PlayerInput::reflect(engine::TypeInfo<PlayerInput>& t) {
    t.field("key_bindings", &PlayerInput::key_bindings)
        .field("speed_step", &PlayerInput::speed_step)
        .field("top_speed", &PlayerInput::top_speed)
        .field("controls", &PlayerInput::controls);
}

}  // namespace rail
