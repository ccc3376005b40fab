#pragma once
// Drives the train controller on the same object from the bound keys, every frame while the
// component is enabled (the component's enabled flag is the player input's enable flag). The
// on-screen driving buttons hold the same keys through engine::TouchKey.
//
//   toggle_engine, lights, internal_lights, honk, bell, right_cabin_door: act once per press
//   forward / reverse held: throttle +1 / -1 (both or neither: idle)
//   speed_up / speed_down: maximum speed +/- `speed_step` km/h per press, within 0..`top_speed`
//   brakes held: full brake, released: none (left to the controller under automatic brakes)
//
// While `controls` is set and inactive, driving is locked as the on-screen controls are: the
// engine cannot be switched, the throttle stays idle and the maximum speed stays; brakes, lights,
// horn, bell and door still answer.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/rail/key_bindings.h"

namespace rail {

class TrainController;

class PlayerInput : public engine::Component {
public:
    KeyBindings key_bindings;
    float speed_step = 10;                     // km/h per press
    float top_speed = 120;                     // km/h
    engine::Ref<engine::GameObject> controls;  // optional: the on-screen driving controls

    /// True while `controls` is set, alive and not active in the hierarchy.
    [[nodiscard]] bool locked() const;

    /// The controller this input drives: the train controller on the same object. Throws
    /// NullReferenceError when there is none.
    [[nodiscard]] TrainController& train() const;

    /// Reads this frame's keys into the controller.
    void update() override;
    static void reflect(engine::TypeInfo<PlayerInput>& t);
};

}  // namespace rail
