/*
 * Holds the crash steps that the crash components share, and the trigger zone that starts them.
 * start caches the camera, HUD and sound player; a collider entering an active zone can lead to
 * destroyplayer, which runs the effects, takes the camera off the train and schedules the removal
 * and the fail screen. The session's is_end flag is tested in the trigger alone, so a direct call
 * to destroyplayer crashes regardless of it.
 */
#include "level/explodOther.h"

#include <string>

#include "level/ingamegui.h"
#include "level/interactiveSoundManager.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/world.h"
#include "platform/explosion/explosion.h"
#include "state/session_flags.h"

namespace level {

engine::Ref<ingamegui> find_hud(engine::World& world) {
    auto object = world.find_with_tag("ingamegui");
    return object ? object->get_component<ingamegui>() : engine::Ref<ingamegui>{};
}

engine::Ref<interactiveSoundManager> find_sound_player(engine::World& world) {
    auto object = world.find_with_tag("interactiveSound");
    return object ? object->get_component<interactiveSoundManager>() : engine::Ref<interactiveSoundManager>{};
}

engine::Ref<CameraFollow> find_main_camera(engine::World& world) {
    auto camera = world.find_with_tag("MainCamera");
    return camera ? camera->get_component<CameraFollow>() : engine::Ref<CameraFollow>{};
}

void keep_camera_out_of(engine::GameObject& train, const engine::Ref<CameraFollow>& camera) {
    if (!camera) return;
    auto& t = camera->transform();
    // The walk goes up through all ancestors, so the camera is detached however deep it hangs
    // below the train; a camera outside the train's tree is left as it is.
    for (const engine::Transform* p = t.parent(); p; p = p->parent())
        if (&p->game_object() == &train) {
            t.set_parent(nullptr, true);
            return;
        }
}

engine::Ref<engine::GameObject> crash_effects(engine::World& world, const engine::Ref<CameraFollow>& camera,
                                              const engine::Ref<interactiveSoundManager>& sound,
                                              std::vector<engine::Ref<engine::GameObject>>& test) {
    // The outer view's anchor rides on the train; once the train is gone the camera stays where
    // it is, and the crash goes on to its explosion and fail screen.
    if (camera && camera->camera_pos1) camera->outer_camera();
    // Looked up again for each crash, so the caller gets the train present now and not one
    // remembered from start.
    auto train = world.find_with_tag("Player");
    // Without a train the objects last assigned are exploded again.
    if (train) test = world.find_all_with_tag(explodable_tag);
    sound->explosion_play();
    explosion::explode(world, test);
    return train;
}

void explodOther::start() {
    camera_change = find_main_camera(world());
    gui_script = find_hud(world());
    explosion_sound = find_sound_player(world());
}

void explodOther::on_trigger_enter(engine::Collider& other) {
    if (!is_track_missing) return;
    using state::other_game_controler_flags;
    auto& object = other.game_object();
    if (object.compare_tag("Player")) {
        // destroyplayer is virtual, so a derived zone can replace the crash sequence and still
        // keep these trigger conditions.
        if (!other_game_controler_flags::is_end) destroyplayer();
        engine::log().debug("game", "here to destory");
    }
    if (is_child_explod && !other_game_controler_flags::is_end) destroyplayer();
    // In an active zone this depends on is_single alone: the object that entered is removed even
    // when is_end has held back the crash.
    if (is_single) world().destroy(object, 2);
}

void explodOther::destroyplayer() {
    auto train = crash_effects(world(), camera_change, explosion_sound, test);
    // Without a train just the camera step and the removal are skipped; the effects have already
    // run and the fail screen is still scheduled below, 0.2 s later than a removal would be.
    if (train) {
        keep_camera_out_of(*train, camera_change);
        world().destroy(*train, 2.3f);
    }
    invoke("ENDGame", 2.5f);
}

void explodOther::ENDGame() { gui_script->gameFail(); }

void explodOther::reflect(engine::TypeInfo<explodOther>& t) {
    t.field("is_track_missing", &explodOther::is_track_missing)
        .field("is_child_explod", &explodOther::is_child_explod)
        .field("is_single", &explodOther::is_single)
        .field("test", &explodOther::test)
        .field("camera_change", &explodOther::camera_change)
        .field("gui_script", &explodOther::gui_script)
        .field("explosion_sound", &explodOther::explosion_sound)
        .method("destroyplayer", &explodOther::destroyplayer)
        .method("ENDGame", &explodOther::ENDGame);
}

}  // namespace level
