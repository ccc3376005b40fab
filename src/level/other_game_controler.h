#pragma once
// other_game_controler: a signal zone. When the train (the object tagged "Player") arrives it shows
// the HUD's signal hint at once, and 8 s later starts the signal's animation and disarms the track
// hazards for the rest of the run (is_end, one of the session flags).

#include "platform/engine/animator.h"
#include "platform/engine/reflection.h"
#include "state/session_flags.h"

namespace level {

class ingamegui;

class other_game_controler : public engine::Component, public state::other_game_controler_flags {
public:
    engine::Ref<engine::Animator> siganal;  // off at start, on 8 s after the train arrives
    engine::Ref<ingamegui> gui_script;      // the HUD on the object tagged "ingamegui"; found at start

    /// Switches the signal's animation off and finds the HUD.
    void start() override;
    /// The train arriving: activates the HUD's signal_object and schedules start_animation after
    /// 8 s; every arrival schedules its own.
    void on_trigger_enter(engine::Collider& other) override;
    /// Switches the signal's animation on and sets is_end.
    void start_animation();

    static void reflect(engine::TypeInfo<other_game_controler>& t);
};

}  // namespace level
