/*
 * Simulates an interstitial whose load is good for one show. Showing it consumes the load, puts
 * the ad on screen and schedules the impression, an optional click and a timed close. The viewer
 * can also close it by hand, and whichever close comes first ends the show.
 */
#include "platform/sdk/audiencenetwork/interstitial_ad.h"

#include "platform/engine/game_object.h"
#include "platform/sdk/audiencenetwork/full_screen_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::audiencenetwork {

InterstitialAd::InterstitialAd(std::string placement_id)
    : state_(std::make_shared<FullScreenState>("interstitial", "placement", std::move(placement_id))) {
    emit(audience_network, state_->entry("op", "create"));
}

InterstitialAd::~InterstitialAd() {
    // Taking the mutex orders this write against a show or delivery that is using the state on
    // another thread.
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
}

void InterstitialAd::register_for_ad(const engine::GameObject& owner) { register_with(*state_, owner.name); }

Event<>& InterstitialAd::did_load() { return state_->did_load; }
Event<std::string>& InterstitialAd::did_fail_with_error() { return state_->did_fail_with_error; }
Event<>& InterstitialAd::will_log_impression() { return state_->will_log_impression; }
Event<>& InterstitialAd::did_click() { return state_->did_click; }
Event<>& InterstitialAd::did_close() { return state_->did_close; }

void InterstitialAd::load_ad() { load(state_); }

bool InterstitialAd::show() {
    auto entry = state_->entry("op", "show");
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->loaded) entry["ignored"] = "not loaded";
        // Cleared in the same locked step as the check, so two concurrent shows cannot both use
        // one load. Another show needs a new load.
        state_->loaded = false;
    }
    emit(audience_network, entry);
    if (entry.contains("ignored")) return false;
    const Profile p = profile(audience_network, state_->format);
    using S = FullScreenState;
    using Show = std::shared_ptr<ShowHandle>;
    auto click = [](const std::shared_ptr<S>& state) {
        deliver_later(state, 0, audience_network, state->entry("event", "did_click"), [](S& s) { s.did_click.raise(); });
    };
    // Both the viewer's close and the timed one come through here. Ending the handle succeeds
    // once, so with a duration of 30 and a manual close at 5, did_close is raised at 5 and the
    // delivery at 30 does nothing.
    auto close = [](const std::shared_ptr<S>& state, const Show& show, double at) {
        end_show_later(state, show, at, audience_network, state->entry("event", "did_close"), [](S& s) { s.did_close.raise(); });
    };
    auto show = put_on_screen(shown_ad(audience_network, ShownFormat::interstitial, state_->id, p.duration),
                              {{ViewerAction::close, [state = state_, close](const Show& h) { close(state, h, 0); }},
                               {ViewerAction::click, [state = state_, click](const Show&) { click(state); }}});
    deliver_later(state_, 0, audience_network, state_->entry("event", "will_log_impression"), [](S& s) { s.will_log_impression.raise(); });
    // A click leaves the show on screen, and the close still follows.
    if (p.click) click(state_);
    close(state_, show, p.duration);
    return true;
}

}  // namespace sdk::audiencenetwork
