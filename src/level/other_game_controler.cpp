/*
 * Reacts to the train's entry into a signal zone in two steps: the hint at once, the rest through
 * a delayed call. Until that call runs, the animation and is_end stay as they were.
 */
#include "level/other_game_controler.h"

#include "level/explodOther.h"
#include "level/ingamegui.h"
#include "platform/engine/physics.h"

namespace level {

void other_game_controler::start() {
    siganal->set_enabled(false);
    gui_script = find_hud(world());
}

void other_game_controler::on_trigger_enter(engine::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    gui_script->signal_object->set_active(true);
    // Scheduled by the name that reflect registers, so the two strings must stay equal.
    invoke("start_animation", 8);
}

void other_game_controler::start_animation() {
    siganal->set_enabled(true);
    is_end = true;
}

void other_game_controler::reflect(engine::TypeInfo<other_game_controler>& t) {
    t.field("siganal", &other_game_controler::siganal)
        .field("gui_script", &other_game_controler::gui_script)
        .method("start_animation", &other_game_controler::start_animation);
}

}  // namespace level
