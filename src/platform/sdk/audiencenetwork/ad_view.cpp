#include "platform/sdk/audiencenetwork/ad_view.h"

#include "platform/engine/game_object.h"
#include "platform/sdk/audiencenetwork/full_screen_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::audiencenetwork {

struct AdView::State : FullScreenState {
    using FullScreenState::FullScreenState;
    bool shown = false;
};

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

bool AdView::show(AdPosition position, double width, double x) {
    auto entry = state_->entry("op", "show");
    entry["position"] = to_string(position);
    entry["width"] = width;
    entry["x"] = x;
    bool first = false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->destroyed) entry["ignored"] = "disposed";
        else if (!state_->loaded) entry["ignored"] = "not loaded";
        first = !state_->shown;
        if (!entry.contains("ignored")) state_->shown = true;
    }
    emit(audience_network, entry);
    if (entry.contains("ignored")) return false;
    if (first) {
        using S = State;
        deliver_later(state_, 0, audience_network, state_->entry("event", "will_log_impression"), [](S& s) { s.will_log_impression.raise(); });
        if (profile(audience_network, "banner").click)
            deliver_later(state_, 0, audience_network, state_->entry("event", "did_click"), [](S& s) { s.did_click.raise(); });
    }
    return true;
}

void AdView::dispose() {
    {
        std::lock_guard lock(state_->mutex);
        state_->destroyed = true;
    }
    emit(audience_network, state_->entry("op", "dispose"));
}

bool AdView::is_valid() const { return state_->usable(); }

}  // namespace sdk::audiencenetwork
