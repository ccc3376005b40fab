/*
 * Simulates a banner ad: operations are logged, and their outcomes are queued as deliveries that
 * raise events on the shared state. load_ad() decides at once whether the request is filled, while
 * show() and hide() control the on-screen handle and the visible flag. Queued callbacks work on
 * the state and not on the view, so they do not depend on the view's lifetime. The state's mutex
 * guards the flags and the handle, and is not held while events are raised.
 */
#include "platform/sdk/admob/banner_view.h"

#include "platform/sdk/ad_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::admob {

struct BannerView::State : AdState {
    using AdState::AdState;
    bool visible = false;
    std::shared_ptr<ShowHandle> on_screen;  // while visible
    Event<> loaded_event;
    Event<std::string> failed_event;
    Event<> opening_event;
    Event<> closed_event;
    Event<> leaving_event;
};

namespace {
constexpr const char* banner_format = "banner";

// Splits a position into an edge and an alignment, so bottom_right becomes edge bottom, align
// right. The width is 320 for a plain banner and 0 for a smart one.
BannerSpot spot(AdSize size, AdPosition position) {
    using E = BannerSpot::Edge;
    using A = BannerSpot::Align;
    BannerSpot s;
    s.width = size == AdSize::banner ? 320 : 0;
    switch (position) {
        case AdPosition::top:
            s.edge = E::top;
            s.align = A::center;
            break;
        case AdPosition::top_left:
            s.edge = E::top;
            s.align = A::left;
            break;
        case AdPosition::top_right:
            s.edge = E::top;
            s.align = A::right;
            break;
        case AdPosition::bottom:
            s.edge = E::bottom;
            s.align = A::center;
            break;
        case AdPosition::bottom_left:
            s.edge = E::bottom;
            s.align = A::left;
            break;
        case AdPosition::bottom_right:
            s.edge = E::bottom;
            s.align = A::right;
            break;
    }
    return s;
}

/// Takes the banner off screen (under the state's lock).
void take_off_screen(BannerView::State& s) {
    if (s.on_screen) s.on_screen->end();
    s.on_screen.reset();
}
}  // namespace

std::string_view to_string(AdSize size) { return size == AdSize::banner ? "banner" : "smart_banner"; }

std::string_view to_string(AdPosition position) {
    switch (position) {
        case AdPosition::top: return "top";
        case AdPosition::top_left: return "top_left";
        case AdPosition::top_right: return "top_right";
        case AdPosition::bottom: return "bottom";
        case AdPosition::bottom_left: return "bottom_left";
        case AdPosition::bottom_right: return "bottom_right";
    }
    // Reached only by a value outside the enumeration.
    return "bottom";
}

BannerView::BannerView(std::string unit_id, AdSize size, AdPosition position)
    : state_(std::make_shared<State>(banner_format, "unit", std::move(unit_id))), size_(size), position_(position) {
    auto entry = state_->entry("op", "create");
    entry["size"] = to_string(size);
    entry["position"] = to_string(position);
    emit(admob_network, entry);
}

BannerView::~BannerView() {
    // Does the same clean-up as destroy() but writes no log entry.
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
    take_off_screen(*state_);
}

Event<>& BannerView::on_ad_loaded() { return state_->loaded_event; }
Event<std::string>& BannerView::on_ad_failed_to_load() { return state_->failed_event; }
Event<>& BannerView::on_ad_opening() { return state_->opening_event; }
Event<>& BannerView::on_ad_closed() { return state_->closed_event; }
Event<>& BannerView::on_ad_leaving_application() { return state_->leaving_event; }

void BannerView::load_ad(const AdRequest& request) {
    auto entry = state_->entry("op", "load");
    entry["extras"] = request.extras_json();
    // An ignored load is still logged with its reason; the same key then stops the code below
    // before a draw is made or a delivery queued.
    if (!state_->usable()) entry["ignored"] = "destroyed";
    emit(admob_network, entry);
    if (entry.contains("ignored")) return;
    const Profile p = profile(admob_network, banner_format);
    if (draw_fill(admob_network, banner_format)) {
        deliver_later(state_, p.delay, admob_network, state_->entry("event", "loaded"), [](State& s) {
            {
                // The event is raised after this lock is gone, since a handler that calls
                // is_visible() or hide() takes the same non-recursive mutex.
                std::lock_guard lock(s.mutex);
                s.loaded = true;
            }
            s.loaded_event.raise();
        });
    } else {
        auto details = state_->entry("event", "failed_to_load");
        details["error"] = p.error;
        deliver_later(state_, p.delay, admob_network, details, [error = p.error](State& s) { s.failed_event.raise(error); });
    }
}

void BannerView::show() {
    auto entry = state_->entry("op", "show");
    {
        // The test and the flag share one lock, so a concurrent destroy() cannot fall between
        // them.
        std::lock_guard lock(state_->mutex);
        if (state_->destroyed)
            entry["ignored"] = "destroyed";
        else
            state_->visible = true;
    }
    emit(admob_network, entry);
    if (entry.contains("ignored")) return;
    // A click opens the advertiser's page and comes back.
    auto click = [](const std::shared_ptr<State>& state) {
        // The state comes in as a parameter so that a click on screen and the profile's click
        // below can share this code. The three deliveries are queued in the order the viewer goes
        // through them.
        deliver_later(state, 0, admob_network, state->entry("event", "opening"), [](State& s) { s.opening_event.raise(); });
        deliver_later(state, 0, admob_network, state->entry("event", "leaving_application"), [](State& s) { s.leaving_event.raise(); });
        deliver_later(state, 0, admob_network, state->entry("event", "closed"), [](State& s) { s.closed_event.raise(); });
    };
    {
        std::lock_guard lock(state_->mutex);
        // A repeated show() keeps the handle already there, so the view holds one at a time;
        // hide() clears it so that the next show() makes a new one.
        if (!state_->on_screen) {
            auto what = shown_ad(admob_network, ShownFormat::banner, state_->id);
            what.banner = spot(size_, position_);
            state_->on_screen =
                put_on_screen(std::move(what), {{ViewerAction::click, [state = state_, click](const auto&) { click(state); }}});
        }
    }
    // This stands outside the test above, so a profile that clicks does so on each accepted
    // show(), even when the banner was already up.
    if (profile(admob_network, banner_format).click) click(state_);
}

void BannerView::hide() {
    auto entry = state_->entry("op", "hide");
    {
        std::lock_guard lock(state_->mutex);
        if (state_->destroyed) entry["ignored"] = "destroyed";
        state_->visible = false;
        take_off_screen(*state_);
    }
    emit(admob_network, entry);
}

void BannerView::destroy() {
    {
        std::lock_guard lock(state_->mutex);
        // The state object itself stays, so the event accessors and the log entries of later calls
        // still work; the flag is what makes load_ad() and show() ignore them.
        state_->destroyed = true;
        state_->visible = false;
        take_off_screen(*state_);
    }
    emit(admob_network, state_->entry("op", "destroy"));
}

bool BannerView::is_visible() const {
    std::lock_guard lock(state_->mutex);
    return state_->visible;
}

}  // namespace sdk::admob
