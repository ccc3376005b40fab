/*
 * Opens or locks each level button from the stored progress and shows one mode's group of buttons.
 * Enabling the panel runs active_level; activemode is called by the mode panel, right after it has
 * activated this one.
 */
#include "frontend/level_selection.h"

#include "platform/engine/animator.h"
#include "platform/engine/errors.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace frontend {

void level_selection::active_level() {
    for (const auto& button : unlock_level)
        if (button)
            if (auto animator = button->get_component<engine::Animator>()) animator->set_enabled(false);

    auto& prefs = world().prefs();
    temp = state::keys::unlock_level.get(prefs);
    // The clamped value is written back too, so other readers of the key, such as the page
    // chooser, get a level that exists.
    if (temp >= last_level + 1) {
        temp = last_level;
        state::keys::unlock_level.set(prefs, last_level);
    }
    // Level numbers index directly, element 0 being skipped: with temp 3, levels 1 to 3 show their
    // open button and the rest their locked look. locked_level needs an element for each index of
    // unlock_level.
    for (long long i = 1; i < static_cast<long long>(unlock_level.size()); ++i) {
        const bool open = i <= temp;
        engine::at(unlock_level, i, "unlock_level")->set_active(open);
        engine::at(locked_level, i, "locked_level")->set_active(!open);
    }
}

void level_selection::activemode(int n) {
    // Element 0 is never used and may be left empty.
    for (const auto& pack : level_pack)
        if (pack) pack->set_active(false);
    if (n >= 1 && n <= 3) engine::at(level_pack, n, "level_pack")->set_active(true);
}

void level_selection::reflect(engine::TypeInfo<level_selection>& t) {
    t.field("unlock_level", &level_selection::unlock_level)
        .field("locked_level", &level_selection::locked_level)
        .field("temp", &level_selection::temp)
        .field("level_pack", &level_selection::level_pack)
        .method("active_level", &level_selection::active_level)
        .method("activemode", &level_selection::activemode);
}

}  // namespace frontend
