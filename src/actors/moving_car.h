#pragma once
// A traffic actor steered by a navigation agent round a loop of waypoints: it walks while the
// player is far, runs when the player is close, and after a death hides for a while and returns.

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render.h"

namespace actors {

class moving_car : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> drons_moves_point;  // the loop, at least 2 entries
    float speed = 0;                                                 // handed to the agent; drawn anew every physics step
    int count = 1;                                                   // index of the waypoint being headed for
    engine::Ref<engine::GameObject> temp;                            // the waypoint whose distance decides when to advance
    bool stop_moving = false;                                        // true while dead
    engine::Ref<engine::NavAgent> naveagent;
    float distance = 0;  // to `temp`, at the last step
    float range = 0.5f;  // at or below this player distance the actor runs
    engine::Ref<engine::GameObject> player;
    float playerdistance = 400;  // last measured; kept while the level has not started
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> blood;  // template spawned at death
    std::vector<engine::ClipRef> death_sound;
    std::vector<engine::Ref<engine::GameObject>> reward_things;  // templates, one spawned at death
    engine::Ref<engine::AudioSource> adsource;

    /// Starts at waypoint 0 heading for waypoint 1 with a slow first speed; components on its own
    /// object take the place of scene-assigned ones.
    void start() override;
    void fixed_update() override;

    /// Freezes the actor, spawns a reward and blood, plays a death clip; hidden 3 s later.
    void Die();
    /// Hides the actor; it returns 15 s later.
    void cardisable();
    void carenable();
    void active_player(engine::Ref<engine::GameObject> target);
    /// One movement step: hands over the speed and advances along the loop.
    void dron_mosqitue_move();

    static void reflect(engine::TypeInfo<moving_car>& t);
};

}  // namespace actors
