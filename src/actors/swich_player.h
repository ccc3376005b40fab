#pragma once
// Hand-over between the controllable bodies of a scene (1 drone, 2 ground vehicle, 3 shooter):
// hides the body being left, plays a transition animation where it stood, and when the animation
// has run shows the new body in the same place and facing, with its own interface and camera.

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/math/vector.h"

namespace actors {

class swich_player : public engine::Component {
public:
    engine::Ref<engine::Animator> shooter_dron_btn;             // highlight: shooter to drone
    engine::Ref<engine::Animator> bike_to_shoter_btn;           // highlight: ground vehicle to shooter
    std::vector<engine::Ref<engine::GameObject>> players;       // body roots by player number (entries 0..3)
    std::vector<engine::Ref<engine::GameObject>> child_player;  // their moving parts, same numbering
    engine::Ref<engine::GameObject> camera_script;              // carries camera_controllers
    engine::Ref<engine::GameObject> canvas_script;              // carries canvas_controller
    engine::Vector3 current_position;                           // of the body being left, taken when the switch starts
    engine::Ref<engine::GameObject> current_player;             // moving part of the body being left
    engine::Ref<engine::GameObject> rcc_dron_animation;         // every switch that involves the drone
    engine::Ref<engine::GameObject> rcc_shooter_animation;      // ground vehicle and shooter
    engine::Ref<engine::GameObject> animation_parent;           // holds both animations
    int currun_player_no = 0;                                   // the body switched to, and afterwards the current one
    bool is_stop = false;                                       // the pending hand-over has been completed
    float animation_time = 0;                                   // seconds of the transition wait
    std::vector<engine::Ref<engine::GameObject>> enemies;       // tagged "Enemy", gathered at each hand-over

    void start() override;
    /// Lights the highlight of a button once its body has been shown; nothing turns it off.
    void update() override;

    void rcc_to_dron();
    void dron_to_rcc();
    void rcc_to_shooter();
    void shooter_to_rcc();
    void shooter_dron();
    void dron_shooter();

    /// Hides every body (the drone stays alive at scale zero), interface, camera and animation.
    void off_players();
    void off_animation_things();
    /// Plays the transition where the left body stood and starts the wait for the hand-over.
    void enabable_animtion_things();
    /// Waits the animation's length (plus 1 s for the drone's), then completes the hand-over
    /// unless it is already done.
    engine::Routine WaitAndPrint();
    void off_player_foringame();
    /// Shows the current body again.
    void on_players();

    static void reflect(engine::TypeInfo<swich_player>& t);

private:
    void switch_from(int leaving, engine::Ref<engine::GameObject>& animation, int target);
    void point_traffic_at_current();
};

}  // namespace actors
