/*
 * Caches the camera, HUD, sound player and train at start; destroyplayer then runs the shared
 * crash effects and schedules the fail screen and the train's removal.
 */
#include "level/explodMe.h"

#include "level/explodOther.h"
#include "platform/engine/world.h"

namespace level {

void explodMe::start() {
    camera_change = find_main_camera(world());
    gui_script = find_hud(world());
    explosion_sound = find_sound_player(world());
    player = world().find_with_tag("Player");
}

void explodMe::destroyplayer() {
    crash_effects(world(), camera_change, explosion_sound, test);
    if (player) {
        keep_camera_out_of(*player, camera_change);
        world().destroy(*player, 2.3f);
    }
    // This component sits on the train, so the call at 2.2 s has to come before the removal at 2.3
    // s takes it away.
    invoke("ENDGame", 2.2f);
}

void explodMe::ENDGame() { call_by_name(gui_script, "gameFail"); }

void explodMe::reflect(engine::TypeInfo<explodMe>& t) {
    t.field("camera_change", &explodMe::camera_change)
        .field("gui_script", &explodMe::gui_script)
        .field("explosion_sound", &explodMe::explosion_sound)
        .field("test", &explodMe::test)
        .field("player", &explodMe::player)
        .method("destroyplayer", &explodMe::destroyplayer)
        .method("ENDGame", &explodMe::ENDGame);
}

}  // namespace level
