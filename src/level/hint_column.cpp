/*
 * Stacks the visible hints in a column every late update, the most recent at the top end, and fits
 * the background around them. A record per list index remembers each hint's text, cue state, last
 * appearance and time on show; shown_again compares against it, and a change moves the hint to the
 * front. Expired or surplus hints are moved off screen but stay active.
 */
#include "level/hint_column.h"

#include <algorithm>

namespace level {

namespace {
constexpr float off_screen = 100000;
}  // namespace

bool hint_column::shown_again(std::size_t i, Seen& seen) const {
    bool again = false;
    if (auto t = hints[i]->get_component<engine::Text>()) {
        again = seen.text != t->text;
        seen.text = t->text;
    }
    const auto& cue = i < cues.size() ? cues[i] : engine::Ref<engine::GameObject>{};
    const bool cue_on = cue && cue->active_self();
    // Only a cue going from off to on counts, so one that stays on does not renew its hint every
    // frame.
    again = again || (cue_on && !seen.cue_on);
    seen.cue_on = cue_on;
    return again;
}

void hint_column::late_update() {
    ++frame_;
    seen_.resize(hints.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < hints.size(); ++i) {
        Seen& seen = seen_[i];
        const bool on = hints[i] && hints[i]->active_self() && hints[i]->get_component<engine::RectTransform>();
        if (!on) {
            seen = {};
            if (i < cues.size() && cues[i]) seen.cue_on = cues[i]->active_self();
            continue;
        }
        const bool appeared = seen.shown_at < 0;
        // shown_again stands first so that it runs, and updates the record, even for a hint that
        // has just appeared.
        if (shown_again(i, seen) || appeared) {
            seen.shown_at = frame_;
            seen.shown_for = 0;
        } else {
            seen.shown_for += delta_time();
        }
        const float lifetime = i < lifetimes.size() ? lifetimes[i] : 0;
        // A lifetime of 0 or a missing one never expires. An expired hint returns when its text
        // changes, its cue comes on or it is switched off and on again.
        if (lifetime > 0 && seen.shown_for >= lifetime) {
            hints[i]->get_component<engine::RectTransform>()->position.y = off_screen;
            continue;
        }
        order.push_back(i);
    }
    // Stable, so hints that appeared in the same frame keep their list order.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return seen_[a].shown_at > seen_[b].shown_at; });
    float y = top;
    float widest = 0;
    const int shown = std::min(static_cast<int>(order.size()), std::max(0, max_shown));
    for (std::size_t k = 0; k < order.size(); ++k) {
        auto r = hints[order[k]]->get_component<engine::RectTransform>();
        if (static_cast<int>(k) >= shown) {
            r->position.y = off_screen;
            continue;
        }
        // With top 10, spacing 4 and heights 20 and 30, the positions are 20 and 49, and y ends at
        // 68.
        r->position.y = y + r->size.y / 2;
        y += r->size.y + spacing;
        widest = std::max(widest, r->size.x);
    }
    if (!background) return;
    background->set_active(shown > 0);
    if (shown == 0) return;
    if (auto b = background->get_component<engine::RectTransform>()) {
        // y carries one spacing too many after the last hint. Continuing that example with padding
        // 6, the height is 66 and the position 37, which covers 4 to 70.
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
        .field("lifetimes", &hint_column::lifetimes)
        .field("cues", &hint_column::cues);
}

}  // namespace level
