/*
 * Draws the ads the networks report and turns presses on them into viewer actions. Each draw
 * rebuilds `drawn_`, and the pointer methods test against that list, so a press is judged by what
 * was last on screen. A press acts only when the pointer goes down and up on the same part; the
 * choice then goes to the tap and on to the network.
 */
#include "platform/desktop/ad_overlay.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/world.h"

namespace desktop {

void choose_on_ad(engine::World& world, const std::function<bool(std::uint64_t, sdk::ViewerAction)>& act, std::uint64_t ad,
                  sdk::ViewerAction action, const std::string& link) {
    if (act(ad, action) && action == sdk::ViewerAction::click && !link.empty()) world.application().open_url(link);
}

void AdOverlay::draw(Painter& painter) {
    // Unscaled time keeps an ad's countdown running when the game's time scale is changed.
    const double now = world_.time().unscaled_time();
    auto shown = networks_.shown();
    // Full-screen ads move to the end, to be drawn on top; the order within each group is kept.
    std::stable_partition(shown.begin(), shown.end(), [](const sdk::Shown& s) {
        return s.format == sdk::ShownFormat::banner || s.format == sdk::ShownFormat::native || s.format == sdk::ShownFormat::icon;
    });
    // Built afresh so that ads no longer shown are dropped. An id that comes back later starts
    // again from zero elapsed.
    std::map<std::uint64_t, double> came_at;
    drawn_.clear();
    for (const auto& ad : shown) {
        auto known = came_at_.find(ad.id);
        const double since = known == came_at_.end() ? now : known->second;
        came_at[ad.id] = since;
        drawn_.push_back(lay_out(ad, painter.screen(), now - since, world_));
    }
    came_at_ = std::move(came_at);
    for (const auto& layout : drawn_)
        for (const auto& part : layout.parts) {
            if (part.fill.a > 0) painter.fill(part.rect, part.fill);
            if (part.border.a > 0) painter.outline(part.rect, part.border, 2);
            if (!part.text.empty()) painter.text(part.rect, part.text, part.text_pixels, part.ink);
        }
}

// Searches in the reverse of the drawing order, so the part on top wins. Parts without an action
// are passed over.
std::optional<AdOverlay::Press> AdOverlay::part_at(engine::Vector2 at) const {
    for (auto layout = drawn_.rbegin(); layout != drawn_.rend(); ++layout) {
        for (std::size_t i = layout->parts.size(); i-- > 0;) {
            const auto& part = layout->parts[i];
            if (part.action && part.rect.contains(at)) return Press{layout->ad, i};
        }
        // Nothing shows through a full-screen ad.
        if (layout->full_screen) return std::nullopt;
    }
    return std::nullopt;
}

bool AdOverlay::showing_full_screen() const {
    return std::any_of(drawn_.begin(), drawn_.end(), [](const AdLayout& l) { return l.full_screen; });
}

bool AdOverlay::blocks_game() const { return showing_full_screen(); }

bool AdOverlay::pointer_down(engine::Vector2 at) {
    pressed_ = part_at(at);
    // Under a full-screen ad the press is claimed even where it hits no button, which keeps it
    // from the game.
    return pressed_.has_value() || showing_full_screen();
}

bool AdOverlay::pointer_up(engine::Vector2 at) {
    // Taken and cleared at once, so one press cannot act twice.
    const auto down = std::exchange(pressed_, std::nullopt);
    const auto up = part_at(at);
    if (down && up && down->ad == up->ad && down->part == up->part) press(*down);
    return down.has_value() || showing_full_screen();
}

// `pointer_up` has just found this part through `part_at`, so the index is valid and the action is
// present.
void AdOverlay::press(const Press& p) {
    auto layout = std::find_if(drawn_.begin(), drawn_.end(), [&](const AdLayout& l) { return l.ad == p.ad; });
    if (layout == drawn_.end()) return;
    const sdk::ViewerAction action = *layout->parts[p.part].action;
    // The tap hears the choice before the network does, whether or not the network accepts it.
    if (tap_) tap_->ad_choice(p.ad, action, layout->link);
    choose_on_ad(world_, networks_.act, p.ad, action, layout->link);
}

}  // namespace desktop
