#include "frontend/level_next_controller.h"

#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace frontend {

void level_next_controller::active_panel() {
    count = 1;
    temp = state::keys::unlock_level.get(world().prefs());
    if (level_in_panel <= 0) {
        engine::log().error("game", "level pages: level_in_panel is " + std::to_string(level_in_panel) + ", no page can be chosen");
        return;
    }
    value = static_cast<float>(temp) / static_cast<float>(level_in_panel);
    off_pages();
    const auto length = static_cast<long long>(Panels.size());
    for (long long i = 0; i <= length; ++i)
        if (value > static_cast<float>(i) && value <= static_cast<float>(i + 1)) count += static_cast<int>(i);

    // A stored level beyond the last page (the pages can be enabled before the level panel's clamp
    // has run) shows the last page; the loop above would give an index past the end, or page 1
    // when the value lies beyond its range.
    const long long last = length - 1;
    if (last < 1) {
        engine::log().error("game", "level pages: Panels holds no page (pages are elements 1 and up)");
        return;
    }
    if (value > static_cast<float>(last)) {
        engine::log().warning("game", "level pages: \"unlock_level\" " + std::to_string(temp) +
                                          " lies beyond the last page; showing page " + std::to_string(last));
        count = static_cast<int>(last);
    }
    show(false);
}

void level_next_controller::follow_shown_page() {
    // The mode buttons show their own group of pages, so the arrows go on from whichever page is up.
    for (long long i = 1; i < static_cast<long long>(Panels.size()); ++i)
        if (Panels[static_cast<std::size_t>(i)] && Panels[static_cast<std::size_t>(i)]->active_self()) {
            count = static_cast<int>(i);
            return;
        }
}

void level_next_controller::next_btn() {
    follow_shown_page();
    off_pages();
    count = count + 1;
    if (count == static_cast<long long>(Panels.size())) count = 1;
    show(false);
}

void level_next_controller::pre_btn() {
    follow_shown_page();
    off_pages();
    count = count - 1;
    if (count <= 0) count = static_cast<int>(Panels.size()) - 1;
    show(true);
}

void level_next_controller::off_pages() {
    // Element 0 is never shown and may be left empty.
    for (const auto& page : Panels)
        if (page) page->set_active(false);
}

void level_next_controller::show(bool from_prev_side) {
    auto& page = engine::at(Panels, count, "Panels");
    page->set_active(true);
    if (auto animator = page->get_component<engine::Animator>()) {
        animator->set_bool("prev", from_prev_side);
        animator->set_bool("next", !from_prev_side);
    }
}

void level_next_controller::reflect(engine::TypeInfo<level_next_controller>& t) {
    t.field("Panels", &level_next_controller::Panels)
        .field("level_in_panel", &level_next_controller::level_in_panel)
        .field("count", &level_next_controller::count)
        .field("temp", &level_next_controller::temp)
        .field("value", &level_next_controller::value)
        .method("active_panel", &level_next_controller::active_panel)
        .method("next_btn", &level_next_controller::next_btn)
        .method("pre_btn", &level_next_controller::pre_btn);
}

}  // namespace frontend
