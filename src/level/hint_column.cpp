#include "level/hint_column.h"

#include <algorithm>

namespace level {

void hint_column::late_update() {
    float y = top;
    float widest = 0;
    int shown = 0;
    for (const auto& hint : hints) {
        if (!hint || !hint->active_self()) continue;
        auto r = hint->get_component<engine::RectTransform>();
        if (!r) continue;
        r->position.y = y + r->size.y / 2;
        y += r->size.y + spacing;
        widest = std::max(widest, r->size.x);
        ++shown;
    }
    if (!background) return;
    background->set_active(shown > 0);
    if (shown == 0) return;
    if (auto b = background->get_component<engine::RectTransform>()) {
        const float height = y - spacing - top + 2 * padding;
        b->size = {widest + 2 * padding, height};
        b->position.y = top - padding + height / 2;
    }
}

void hint_column::reflect(engine::TypeInfo<hint_column>& t) {
    t.field("hints", &hint_column::hints)
        .field("background", &hint_column::background)
        .field("top", &hint_column::top)
        .field("spacing", &hint_column::spacing)
        .field("padding", &hint_column::padding);
}

}  // namespace level
