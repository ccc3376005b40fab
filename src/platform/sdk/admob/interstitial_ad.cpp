/*
 * Simulates an interstitial that has to be loaded anew for each show. load_ad() picks the outcome
 * and queues its delivery; a fill sets the loaded flag, which show() requires and uses up. show()
 * then queues the opening, a leave if the profile clicks, and the close. The loaded and destroyed
 * flags live in the shared state under its mutex, and callbacks work on that state and not on the
 * ad object.
 */
#include "platform/sdk/admob/interstitial_ad.h"

#include "platform/sdk/ad_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::admob {

struct InterstitialAd::State : AdState {
    using AdState::AdState;
    Event<> loaded_event;
    Event<std::string> failed_event;
    Event<> opening_event;
    Event<> closed_event;
    Event<> leaving_event;
};

namespace {
constexpr const char* interstitial_format = "interstitial";
}

InterstitialAd::InterstitialAd(std::string unit_id) : state_(std::make_shared<State>(interstitial_format, "unit", std::move(unit_id))) {
    emit(admob_network, state_->entry("op", "create"));
}

InterstitialAd::~InterstitialAd() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
}

Event<>& InterstitialAd::on_ad_loaded() { return state_->loaded_event; }
Event<std::string>& InterstitialAd::on_ad_failed_to_load() { return state_->failed_event; }
Event<>& InterstitialAd::on_ad_opening() { return state_->opening_event; }
Event<>& InterstitialAd::on_ad_closed() { return state_->closed_event; }
Event<>& InterstitialAd::on_ad_leaving_application() { return state_->leaving_event; }

void InterstitialAd::load_ad(const AdRequest& request) {
    auto entry = state_->entry("op", "load");
    entry["extras"] = request.extras_json();
    // A load on a destroyed ad is logged with its reason but makes no draw and queues nothing.
    if (!state_->usable()) {
        entry["ignored"] = "destroyed";
        emit(admob_network, entry);
        return;
    }
    emit(admob_network, entry);
    const Profile p = profile(admob_network, interstitial_format);
    if (draw_fill(admob_network, interstitial_format)) {
        deliver_later(state_, p.delay, admob_network, state_->entry("event", "loaded"), [](State& s) {
            {
                // Set before the event is raised, so a handler sees is_loaded() return true and
                // can call show() at once. Both take this mutex, so it must be released first.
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

bool InterstitialAd::is_loaded() const {
    std::lock_guard lock(state_->mutex);
    return state_->loaded && !state_->destroyed;
}

void InterstitialAd::show() {
    auto entry = state_->entry("op", "show");
    {
        std::lock_guard lock(state_->mutex);
        // Testing and using up the ad under one lock keeps two calls from showing the same load.
        // When both reasons apply, "destroyed" is the one logged.
        if (state_->destroyed || !state_->loaded)
            entry["ignored"] = state_->destroyed ? "destroyed" : "not loaded";
        else
            state_->loaded = false;
    }
    emit(admob_network, entry);
    if (entry.contains("ignored")) return;
    const Profile p = profile(admob_network, interstitial_format);
    auto leave = [](const std::shared_ptr<State>& state) {
        deliver_later(state, 0, admob_network, state->entry("event", "leaving_application"), [](State& s) { s.leaving_event.raise(); });
    };
    // Serves two endings: the viewer's close, with no wait, and the timed one at the end of
    // show().
    auto close = [](const std::shared_ptr<State>& state, const std::shared_ptr<ShowHandle>& show, double after_seconds) {
        end_show_later(state, show, after_seconds, admob_network, state->entry("event", "closed"),
                       [](State& s) { s.closed_event.raise(); });
    };
    // The callbacks receive the handle as a parameter because the variable show has no value yet
    // when they are made.
    auto show = put_on_screen(shown_ad(admob_network, ShownFormat::interstitial, state_->id, p.duration),
                              {{ViewerAction::close, [state = state_, close](const auto& h) { close(state, h, 0); }},
                               {ViewerAction::click, [state = state_, leave](const auto&) { leave(state); }}});
    // Queued ahead of the profile's leave and the timed close, which belong after the opening.
    deliver_later(state_, 0, admob_network, state_->entry("event", "opening"), [](State& s) { s.opening_event.raise(); });
    if (p.click) leave(state_);
    // For a viewer who does nothing: a duration of 5 queues the close 5 seconds on.
    close(state_, show, p.duration);
}

void InterstitialAd::destroy() {
    {
        std::lock_guard lock(state_->mutex);
        state_->destroyed = true;
        state_->loaded = false;
    }
    emit(admob_network, state_->entry("op", "destroy"));
}

}  // namespace sdk::admob
