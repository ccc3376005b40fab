#include "frontend/mission_selection.h"

#include "frontend/level_selection.h"
#include "platform/engine/animator.h"
#include "platform/engine/errors.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace frontend {

void mission_selection::on_enable() {
    // The buttons stand still on this panel.
    for (const auto& button : unlock_mission)
        if (button)
            if (auto animator = button->get_component<engine::Animator>()) animator->set_enabled(false);
    active_mode();
    // The unlock-all offers follow what is unlocked on every way to this panel (a return through
    // the level's next button too). Looked up by name: the menu is the main menu's component.
    if (engine::Component* menu = world().find_object_of_type("MainMenu")) menu->call("off_add_btns");
}

void mission_selection::active_mode() {
    temp = state::keys::mode.get(world().prefs());
    for (long long i = 1; i < static_cast<long long>(unlock_mission.size()); ++i) {
        const bool open = i <= temp;
        engine::at(unlock_mission, i, "unlock_mission")->set_active(open);
        engine::at(lock_mission, i, "lock_mission")->set_active(!open);
    }
}

void mission_selection::mode_btn_pressed(int no) {
    game_object().set_active(false);
    level_panel->set_active(true);
    level_panel->get_component<level_selection>()->activemode(no);
    engine::Ref<engine::GameObject> camera = world().find_with_tag("MainCamera");
    camera->send_message("Click", false);
}

void mission_selection::reflect(engine::TypeInfo<mission_selection>& t) {
    t.field("unlock_mission", &mission_selection::unlock_mission)
        .field("lock_mission", &mission_selection::lock_mission)
        .field("temp", &mission_selection::temp)
        .field("level_panel", &mission_selection::level_panel)
        .method("mode_btn_pressed", &mission_selection::mode_btn_pressed)
        .method("active_mode", &mission_selection::active_mode);
}

}  // namespace frontend
