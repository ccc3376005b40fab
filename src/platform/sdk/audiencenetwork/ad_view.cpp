/*
 * Simulates a banner view that loads through the shared full-screen loading code and then stays on
 * screen until it is disposed or destroyed. A load marks the shared state as loaded, and the first
 * successful show places the banner and schedules the impression and any click. Scheduled
 * callbacks hold that state by shared pointer, so it can outlive the view, and the destroyed flag
 * tells them to do nothing.
 */
#include "platform/sdk/audiencenetwork/ad_view.h"

#include "platform/engine/game_object.h"
#include "platform/sdk/audiencenetwork/full_screen_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::audiencenetwork {

struct AdView::State : FullScreenState {
    using FullScreenState::FullScreenState;
    // Set by the first successful show and not cleared again, so one view yields at most one
    // impression.
    bool shown = false;
    std::shared_ptr<ShowHandle> on_screen;  // from the first show until disposed
};

namespace {

double height_of(AdSize size) {
    switch (size) {
        case AdSize::banner_height_50: return 50;
        case AdSize::banner_height_90: return 90;
        case AdSize::rectangle_height_250: return 250;
    }
    // Reached only for a value outside the enumerators, which is treated as the smallest banner.
    return 50;
}

// A custom position maps to the middle edge, as no vertical coordinate is passed in. For example,
// rectangle_height_250 at the top with width 300 and x 10 gives a 300 by 250 box starting 10 from
// the left.
BannerSpot spot(AdSize size, AdPosition position, double width, double x) {
    BannerSpot s;
    s.edge = position == AdPosition::top      ? BannerSpot::Edge::top
             : position == AdPosition::bottom ? BannerSpot::Edge::bottom
                                              : BannerSpot::Edge::middle;
    s.align = BannerSpot::Align::at_x;
    s.x = x;
    s.width = width;
    s.height = height_of(size);
    return s;
}

// The caller must hold the state's mutex. Clearing the handle makes a second call harmless, as
// when a disposed view is later destroyed.
void take_off_screen(AdView::State& s) {
    if (s.on_screen) s.on_screen->end();
    s.on_screen.reset();
}

}  // namespace

std::string_view to_string(AdSize size) {
    switch (size) {
        case AdSize::banner_height_50: return "banner_height_50";
        case AdSize::banner_height_90: return "banner_height_90";
        case AdSize::rectangle_height_250: return "rectangle_height_250";
    }
    return "banner_height_50";
}

std::string_view to_string(AdPosition position) {
    switch (position) {
        case AdPosition::custom: return "custom";
        case AdPosition::top: return "top";
        case AdPosition::bottom: return "bottom";
    }
    return "custom";
}

AdView::AdView(std::string placement_id, AdSize size)
    : state_(std::make_shared<State>("banner", "placement", std::move(placement_id))), size_(size) {
    auto entry = state_->entry("op", "create");
    entry["size"] = to_string(size);
    emit(audience_network, entry);
}

AdView::~AdView() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
    take_off_screen(*state_);
}

void AdView::register_for_ad(const engine::GameObject& owner) { register_with(*state_, owner.name); }

Event<>& AdView::did_load() { return state_->did_load; }
Event<std::string>& AdView::did_fail_with_error() { return state_->did_fail_with_error; }
Event<>& AdView::will_log_impression() { return state_->will_log_impression; }
Event<>& AdView::did_click() { return state_->did_click; }

void AdView::load_ad() {
    if (!is_valid()) {
        auto entry = state_->entry("op", "load");
        entry["ignored"] = "disposed";
        emit(audience_network, entry);
        return;
    }
    load(state_);
}

// Unlike the full-screen ads, a show does not use up the load: repeated calls on a loaded view
// return true, but are only recorded after the first.
bool AdView::show(AdPosition position, double width, double x) {
    auto entry = state_->entry("op", "show");
    entry["position"] = to_string(position);
    entry["width"] = width;
    entry["x"] = x;
    bool first = false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->destroyed)
            entry["ignored"] = "disposed";
        else if (!state_->loaded)
            entry["ignored"] = "not loaded";
        // Read before the flag is set below. A refused show leaves the flag alone, so a call made
        // too early does not cost the view its impression.
        first = !state_->shown;
        if (!entry.contains("ignored")) state_->shown = true;
    }
    emit(audience_network, entry);
    if (entry.contains("ignored")) return false;
    if (first) {
        using S = State;
        auto click = [](const std::shared_ptr<S>& state) {
            deliver_later(state, 0, audience_network, state->entry("event", "did_click"), [](S& s) { s.did_click.raise(); });
        };
        {
            auto what = shown_ad(audience_network, ShownFormat::banner, state_->id);
            what.banner = spot(size_, position, width, x);
            std::lock_guard lock(state_->mutex);
            // Checked again because the mutex was released after the first check: a dispose in
            // between would have found no handle to end, and the banner would then stay on screen.
            if (!state_->destroyed)
                state_->on_screen =
                    put_on_screen(std::move(what), {{ViewerAction::click, [state = state_, click](const auto&) { click(state); }}});
        }
        deliver_later(state_, 0, audience_network, state_->entry("event", "will_log_impression"),
                      [](S& s) { s.will_log_impression.raise(); });
        if (profile(audience_network, "banner").click) click(state_);
    }
    return true;
}

void AdView::dispose() {
    {
        std::lock_guard lock(state_->mutex);
        // Setting the flag and ending the show under one lock means a concurrent show either sees
        // the flag or has its handle ended here.
        state_->destroyed = true;
        take_off_screen(*state_);
    }
    emit(audience_network, state_->entry("op", "dispose"));
}

bool AdView::is_valid() const { return state_->usable(); }

}  // namespace sdk::audiencenetwork
