/*
 * Moves control between bodies in two phases. The six public switch methods go through
 * switch_from, which records the part being left, hides everything, starts the animation and
 * stores the target number. WaitAndPrint later reads that shared state to place and show the new
 * body. current_player has to be set before off_players runs, because that method samples its
 * position, and is_stop marks the hand-over as done.
 */
#include "actors/swich_player.h"

#include "actors/camera_controllers.h"
#include "actors/canvas_controller.h"
#include "actors/moving_car.h"
#include "platform/engine/errors.h"
#include "platform/engine/world.h"

namespace actors {

namespace {
constexpr int drone = 1, rcc = 2, shooter = 3;
constexpr float drone_extra_seconds = 1;

float state_length(const engine::Ref<engine::GameObject>& animation) {
    return animation->get_component<engine::Animator>()->current_state_length();
}
}  // namespace

void swich_player::start() {
    shooter_dron_btn->set_enabled(false);
    bike_to_shoter_btn->set_enabled(false);
    off_animation_things();
}

void swich_player::update() {
    // Tests whether the body is active, not currun_player_no, so a body already active in the
    // scene counts before any switch is made.
    if (auto& p = engine::at(players, shooter, "players"); p && p->active_in_hierarchy()) shooter_dron_btn->set_enabled(true);
    if (auto& p = engine::at(players, rcc, "players"); p && p->active_in_hierarchy()) bike_to_shoter_btn->set_enabled(true);
}

// For rcc_to_shooter this records child_player[2], activates rcc_shooter_animation and sets the
// target to 3. WaitAndPrint reads the target only after its wait, so storing it last is early
// enough.
void swich_player::switch_from(int leaving, engine::Ref<engine::GameObject>& animation, int target) {
    current_player = engine::at(child_player, leaving, "child_player");
    off_players();
    // Has to follow off_players, which turns both animations off.
    animation->set_active(true);
    enabable_animtion_things();
    currun_player_no = target;
}

void swich_player::rcc_to_dron() { switch_from(rcc, rcc_dron_animation, drone); }
void swich_player::dron_to_rcc() { switch_from(drone, rcc_dron_animation, rcc); }
void swich_player::rcc_to_shooter() { switch_from(rcc, rcc_shooter_animation, shooter); }
void swich_player::shooter_to_rcc() { switch_from(shooter, rcc_shooter_animation, rcc); }
// Uses the same animation as the ground vehicle's drone switch, so it gets the extra second as
// well.
void swich_player::shooter_dron() { switch_from(shooter, rcc_dron_animation, drone); }
void swich_player::dron_shooter() { switch_from(drone, rcc_dron_animation, shooter); }

void swich_player::off_players() {
    // Overwritten on every call, which is why WaitAndPrint saves the value around its own call.
    current_position = current_player->transform().position();
    for (std::size_t i = 0; i < players.size(); ++i) {
        auto& p = players[i];
        if (!p) continue;
        if (i == drone) {
            // The drone keeps running (its state survives the switch) but cannot be seen.
            p->set_active(true);
            p->transform().local_scale = engine::Vector3::zero();
        } else {
            p->set_active(false);
        }
    }
    canvas_script->get_component<canvas_controller>()->off_canvas();
    camera_script->get_component<camera_controllers>()->off_camera();
    off_animation_things();
}

void swich_player::off_animation_things() {
    rcc_shooter_animation->set_active(false);
    rcc_dron_animation->set_active(false);
    animation_parent->set_active(false);
}

void swich_player::enabable_animtion_things() {
    // Placed before activation, so the animation does not appear first where the previous switch
    // left it.
    animation_parent->transform().set_position(current_position);
    animation_parent->set_active(true);
    // Cleared before the routine starts: a value of true left from the last hand-over would make
    // it return right after its wait.
    is_stop = false;
    start_routine("WaitAndPrint");
}

engine::Routine swich_player::WaitAndPrint() {
    // A 2 s drone animation gives a 3 s wait. The parent has to be active by now, since a child of
    // an inactive parent does not count as active in the hierarchy and animation_time would keep
    // its old value.
    if (rcc_dron_animation->active_in_hierarchy()) animation_time = state_length(rcc_dron_animation) + drone_extra_seconds;
    if (rcc_shooter_animation->active_in_hierarchy()) animation_time = state_length(rcc_shooter_animation);
    co_await engine::wait_seconds(animation_time);
    // If two waits overlap, the first to wake completes the hand-over with the latest target, and
    // the other ends here.
    if (is_stop) co_return;

    // No second transition is started here: it would only let a switch pressed just after this
    // hand-over complete before its own animation has run.
    //
    // The position is the one taken when the switch started. Read again now, a drone's moving part
    // would give its root's place, since the drone has been shrunk to nothing meanwhile.
    const engine::Vector3 left_at = current_position;
    // Clears the finished animation and its parent too. It has to come before the new interface
    // and camera are enabled, because it turns both kinds off.
    off_players();
    current_position = left_at;

    canvas_script->get_component<canvas_controller>()->enable_canvas(currun_player_no);
    camera_script->get_component<camera_controllers>()->enabale_camera(currun_player_no);

    auto& body = engine::at(players, currun_player_no, "players");
    auto& part = engine::at(child_player, currun_player_no, "child_player");
    // Root before part: where the part sits under this root, moving the root afterwards would
    // carry the part away from left_at.
    if (body) body->transform().set_position(left_at);
    part->transform().set_position(left_at);
    // current_player still refers to the part being left, so the new part takes over its facing.
    part->transform().set_euler_angles(current_player->transform().euler_angles());

    if (body) {
        body->set_active(true);
        // Undoes the zero scale from off_players; without it the drone would be active but
        // invisible.
        if (currun_player_no == drone) body->transform().local_scale = engine::Vector3::one();
    }
    enemies = world().find_all_with_tag("Enemy");
    point_traffic_at_current();
    is_stop = true;
}

void swich_player::point_traffic_at_current() {
    // Hands over the moving part, not the root, so the actor measures its distance to what really
    // moves. Only the one object found is updated, and none is needed.
    if (auto car = world().find_object_of_type<moving_car>()) car->player = engine::at(child_player, currun_player_no, "child_player");
}

// Unlike off_players, this deactivates the drone too and leaves interface, camera and
// current_position alone. currun_player_no is kept, so on_players knows which body to show.
void swich_player::off_player_foringame() {
    for (auto& p : players)
        if (p) p->set_active(false);
}

void swich_player::on_players() {
    if (auto& p = engine::at(players, currun_player_no, "players")) p->set_active(true);
    enemies = world().find_all_with_tag("Enemy");
    point_traffic_at_current();
}

// The registered routine name has to match the string passed to start_routine in
// enabable_animtion_things.
void swich_player::reflect(engine::TypeInfo<swich_player>& t) {
    t.field("shooter_dron_btn", &swich_player::shooter_dron_btn)
        .field("bike_to_shoter_btn", &swich_player::bike_to_shoter_btn)
        .field("players", &swich_player::players)
        .field("child_player", &swich_player::child_player)
        .field("camera_script", &swich_player::camera_script)
        .field("canvas_script", &swich_player::canvas_script)
        .field("current_position", &swich_player::current_position)
        .field("current_player", &swich_player::current_player)
        .field("rcc_dron_animation", &swich_player::rcc_dron_animation)
        .field("rcc_shooter_animation", &swich_player::rcc_shooter_animation)
        .field("animation_parent", &swich_player::animation_parent)
        .field("currun_player_no", &swich_player::currun_player_no)
        .field("is_stop", &swich_player::is_stop)
        .field("animation_time", &swich_player::animation_time)
        .field("enemies", &swich_player::enemies)
        .method("rcc_to_dron", &swich_player::rcc_to_dron)
        .method("dron_to_rcc", &swich_player::dron_to_rcc)
        .method("rcc_to_shooter", &swich_player::rcc_to_shooter)
        .method("shooter_to_rcc", &swich_player::shooter_to_rcc)
        .method("shooter_dron", &swich_player::shooter_dron)
        .method("dron_shooter", &swich_player::dron_shooter)
        .method("off_players", &swich_player::off_players)
        .method("off_animation_things", &swich_player::off_animation_things)
        .method("enabable_animtion_things", &swich_player::enabable_animtion_things)
        .method("off_player_foringame", &swich_player::off_player_foringame)
        .method("on_players", &swich_player::on_players)
        .routine("WaitAndPrint", &swich_player::WaitAndPrint);
}

}  // namespace actors
