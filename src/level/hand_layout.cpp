/*
 * Flips the listed widgets left to right at start when the left-handed preference is 1.
 */
#include "level/hand_layout.h"

#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace level {

void hand_layout::start() {
    if (state::keys::left_handed.get(world().prefs()) == 1) mirror();
}

void hand_layout::mirror() {
    for (const auto& o : mirrored) {
        auto r = o->get_component<engine::RectTransform>();
        if (!r) continue;
        // Offset, anchor and pivot flip together: -120 from anchor 1 becomes 120 from anchor 0. A
        // second call flips them back.
        r->position.x = -r->position.x;
        r->anchor.x = 1 - r->anchor.x;
        r->pivot.x = 1 - r->pivot.x;
    }
}

void hand_layout::reflect(engine::TypeInfo<hand_layout>& t) {
    t.field("mirrored", &hand_layout::mirrored).method("mirror", &hand_layout::mirror);
}

}  // namespace level
