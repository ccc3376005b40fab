#include "level/hint_column.h"

#include <algorithm>

namespace level {

namespace {
constexpr float off_screen = 100000;
}  // namespace

void hint_column::late_update() {
    ++frame_;
    shown_at_.resize(hints.size(), -1);
    shown_for_.resize(hints.size(), 0);
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < hints.size(); ++i) {
        const bool on = hints[i] && hints[i]->active_self() && hints[i]->get_component<engine::RectTransform>();
        if (!on) {
            shown_at_[i] = -1;
            shown_for_[i] = 0;
            continue;
        }
        if (shown_at_[i] < 0) shown_at_[i] = frame_;
        else shown_for_[i] += delta_time();
        const float lifetime = i < lifetimes.size() ? lifetimes[i] : 0;
        if (lifetime > 0 && shown_for_[i] >= lifetime) {
            hints[i]->get_component<engine::RectTransform>()->position.y = off_screen;
            continue;
        }
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return shown_at_[a] > shown_at_[b]; });
    float y = top;
    float widest = 0;
    const int shown = std::min(static_cast<int>(order.size()), std::max(0, max_shown));
    for (std::size_t k = 0; k < order.size(); ++k) {
        auto r = hints[order[k]]->get_component<engine::RectTransform>();
        if (static_cast<int>(k) >= shown) {
            r->position.y = off_screen;
            continue;
        }
        r->position.y = y + r->size.y / 2;
        y += r->size.y + spacing;
        widest = std::max(widest, r->size.x);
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
        .field("padding", &hint_column::padding)
        .field("max_shown", &hint_column::max_shown)
        .field("lifetimes", &hint_column::lifetimes);
}

}  // namespace level
