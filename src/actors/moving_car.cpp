/*
 * Drives a navigation agent round a list of waypoints. After start, each physics step measures the
 * player, picks walking or running, and lets dron_mosqitue_move pass on the speed and the
 * destination. `count` and `temp` have to describe the same waypoint, because `temp` decides
 * arrival while `count` selects the destination. Die sets stop_moving, which suspends these steps
 * until the timed calls to cardisable and then carenable have run.
 */
#include "actors/moving_car.h"

#include "platform/engine/errors.h"
#include "platform/engine/world.h"
#include "platform/math/vector.h"
#include "state/session_flags.h"

namespace actors {

namespace {
constexpr float far_away = 400;  // the distance assumed when there is no player to measure
constexpr float reach = 1;       // within this of `temp` the next waypoint is taken
constexpr float dead_seconds = 3;
constexpr float hidden_seconds = 15;
}  // namespace

void moving_car::start() {
    transform().set_position(engine::at(drons_moves_point, 0, "drons_moves_point")->transform().position());
    if (auto s = game_object().get_component<engine::AudioSource>()) adsource = s;
    if (auto a = game_object().get_component<engine::Animator>()) animator = a;
    if (auto n = game_object().get_component<engine::NavAgent>()) naveagent = n;
    // Only a first target: the actor already stands at waypoint 0, and the first movement step
    // replaces it with the waypoint at `count`.
    if (naveagent) naveagent->set_destination(engine::at(drons_moves_point, 0, "drons_moves_point")->transform().position());
    // Entry 1 matches the default `count` of 1, so arrival is measured against the waypoint the
    // agent is sent to.
    temp = engine::at(drons_moves_point, 1, "drons_moves_point");
    speed = world().random().range(0.1f, 0.2f);
}

void moving_car::fixed_update() {
    if (stop_moving) return;
    // Only the measurement waits for the level; movement does not. Until then the default distance
    // of 400 against a range of 0.5 makes the actor walk.
    if (state::GameController_flags::is_start_game)
        playerdistance = player ? engine::distance(player->transform().position(), transform().position()) : far_away;
    const bool run = playerdistance <= range;
    speed = run ? world().random().range(5.0f, 10.0f) : world().random().range(0.5f, 1.0f);
    animator->set_bool("walking", !run);
    animator->set_bool("Running", run);
    dron_mosqitue_move();
}

void moving_car::dron_mosqitue_move() {
    naveagent->speed = speed;
    distance = engine::distance(temp->transform().position(), transform().position());
    if (distance <= reach) {
        ++count;
        // Closes the loop: with 4 waypoints, arriving at index 3 makes `count` 4, which wraps to
        // 0.
        if (count >= static_cast<int>(drons_moves_point.size())) count = 0;
        if (auto& next = engine::at(drons_moves_point, count, "drons_moves_point")) temp = next;
    }
    naveagent->set_destination(engine::at(drons_moves_point, count, "drons_moves_point")->transform().position());
}

void moving_car::Die() {
    stop_moving = true;
    // Without this the agent would carry the body on to its last destination while it lies dead.
    if (naveagent) naveagent->is_stopped = true;
    auto& w = world();
    const engine::Vector3 here = transform().position();
    // The integer draw excludes its upper bound, so the size can be passed as it is: 3 templates
    // give an index from 0 to 2.
    auto& reward = engine::at(reward_things, w.random().range(0, static_cast<int>(reward_things.size())), "reward_things");
    auto spawned = w.instantiate(*reward);
    spawned->transform().set_position(here);
    spawned->transform().set_rotation(engine::Quaternion::identity());
    auto stain = w.instantiate(*blood);
    stain->transform().set_position(here);
    stain->transform().set_rotation(transform().rotation());
    animator->set_bool("Die", true);
    animator->set_bool("walking", false);
    animator->set_bool("Running", false);
    if (!death_sound.empty())
        adsource->play_one_shot(engine::at(death_sound, w.random().range(0, static_cast<int>(death_sound.size())), "death_sound"));
    // The delays add up from the death: hidden after 3 s, then back 15 s later, at about 18 s.
    invoke("cardisable", dead_seconds);
}

void moving_car::cardisable() {
    game_object().set_active(false);
    // Scheduled on an object that was just deactivated, so the return depends on timed calls still
    // running for inactive objects.
    invoke("carenable", hidden_seconds);
}

void moving_car::carenable() {
    game_object().set_active(true);
    // Position, `count` and `temp` are not reset, so the actor goes on towards the waypoint it was
    // heading for when it died.
    stop_moving = false;
    if (naveagent) naveagent->is_stopped = false;
}

void moving_car::active_player(engine::Ref<engine::GameObject> target) { player = std::move(target); }

void moving_car::reflect(engine::TypeInfo<moving_car>& t) {
    t.field("drons_moves_point", &moving_car::drons_moves_point)
        .field("speed", &moving_car::speed)
        .field("count", &moving_car::count)
        .field("temp", &moving_car::temp)
        .field("stop_moving", &moving_car::stop_moving)
        .field("naveagent", &moving_car::naveagent)
        .field("distance", &moving_car::distance)
        .field("range", &moving_car::range)
        .field("player", &moving_car::player)
        .field("playerdistance", &moving_car::playerdistance)
        .field("animator", &moving_car::animator)
        .field("blood", &moving_car::blood)
        .field("death_sound", &moving_car::death_sound)
        .field("reward_things", &moving_car::reward_things)
        .field("adsource", &moving_car::adsource)
        .method("Die", &moving_car::Die)
        .method("cardisable", &moving_car::cardisable)
        .method("carenable", &moving_car::carenable)
        .method("active_player", &moving_car::active_player)
        .method("dron_mosqitue_move", &moving_car::dron_mosqitue_move);
}

}  // namespace actors
