/*
 * Simulates a rewarded ad. load_ad() draws the outcome, and a fill sets the loaded flag, which
 * show() uses up. The profile's viewer then decides the course: a failure to show, a full watch
 * with reward and close, or an early close without reward. Actions on screen can take the same
 * finishing or early-closing path. The events and the flag live in shared state, which the queued
 * callbacks work on in place of the ad object.
 */
#include "platform/sdk/admob/rewarded_ad.h"

#include "platform/sdk/ad_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::admob {

struct RewardedAd::State : AdState {
    using AdState::AdState;
    Event<> loaded_event;
    Event<std::string> failed_event;
    Event<> opening_event;
    Event<std::string> failed_to_show_event;
    Event<Reward> reward_event;
    Event<> closed_event;
};

namespace {
constexpr const char* rewarded_format = "rewarded";
}

RewardedAd::RewardedAd(std::string unit_id) : state_(std::make_shared<State>(rewarded_format, "unit", std::move(unit_id))) {
    emit(admob_network, state_->entry("op", "create"));
}

RewardedAd::~RewardedAd() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
}

Event<>& RewardedAd::on_ad_loaded() { return state_->loaded_event; }
Event<std::string>& RewardedAd::on_ad_failed_to_load() { return state_->failed_event; }
Event<>& RewardedAd::on_ad_opening() { return state_->opening_event; }
Event<std::string>& RewardedAd::on_ad_failed_to_show() { return state_->failed_to_show_event; }
Event<Reward>& RewardedAd::on_user_earned_reward() { return state_->reward_event; }
Event<>& RewardedAd::on_ad_closed() { return state_->closed_event; }

void RewardedAd::load_ad(const AdRequest& request) {
    auto entry = state_->entry("op", "load");
    entry["extras"] = request.extras_json();
    emit(admob_network, entry);
    const Profile p = profile(admob_network, rewarded_format);
    if (draw_fill(admob_network, rewarded_format)) {
        deliver_later(state_, p.delay, admob_network, state_->entry("event", "loaded"), [](State& s) {
            {
                // The flag is set before the event so that a handler can show the ad at once, and
                // the lock is released first because show() takes the same mutex.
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

bool RewardedAd::is_loaded() const {
    std::lock_guard lock(state_->mutex);
    return state_->loaded;
}

void RewardedAd::show() {
    auto entry = state_->entry("op", "show");
    const Profile p = profile(admob_network, rewarded_format);
    {
        std::lock_guard lock(state_->mutex);
        // The ad is used up here, before the viewer is looked at, so a show that goes on to fail
        // also needs a new load.
        if (!state_->loaded)
            entry["ignored"] = "not loaded";
        else
            state_->loaded = false;
    }
    if (!entry.contains("ignored")) entry["viewer"] = to_string(p.viewer);
    emit(admob_network, entry);
    if (entry.contains("ignored")) return;
    // Leaves before anything is put on screen, so this course queues no opening or closed event.
    if (p.viewer == Viewer::fail) {
        auto details = state_->entry("event", "failed_to_show");
        details["error"] = p.error;
        deliver_later(state_, 0, admob_network, details, [error = p.error](State& s) { s.failed_to_show_event.raise(error); });
        return;
    }
    using Show = std::shared_ptr<ShowHandle>;
    auto finish = [](const std::shared_ptr<State>& state, const Show& show, double at) {
        // Reward and close share one delivery: the reward's log entry is passed in, and the closed
        // entry is emitted by hand between the two events. This fixes the order as reward first,
        // then closed.
        end_show_later(state, show, at, admob_network, state->entry("event", "user_earned_reward"), [](State& s) {
            s.reward_event.raise(Reward{"coins", 1});
            emit(admob_network, s.entry("event", "closed"));
            s.closed_event.raise();
        });
    };
    // Skipping and closing early both end the video before the reward is granted.
    auto close_early = [](const std::shared_ptr<State>& state, const Show& show, double at) {
        end_show_later(state, show, at, admob_network, state->entry("event", "closed"), [](State& s) { s.closed_event.raise(); });
    };
    // Actions on screen take effect with no wait: close and skip end the show without a reward,
    // watch_to_end grants it. A click is accepted but does nothing, as this state has no leaving
    // event.
    auto show = put_on_screen(shown_ad(admob_network, ShownFormat::rewarded, state_->id, p.duration),
                              {{ViewerAction::close, [state = state_, close_early](const Show& h) { close_early(state, h, 0); }},
                               {ViewerAction::skip, [state = state_, close_early](const Show& h) { close_early(state, h, 0); }},
                               {ViewerAction::watch_to_end, [state = state_, finish](const Show& h) { finish(state, h, 0); }},
                               {ViewerAction::click, [](const Show&) {}}});
    deliver_later(state_, 0, admob_network, state_->entry("event", "opening"), [](State& s) { s.opening_event.raise(); });
    // The failing viewer has already returned. With a duration of 30, a finishing viewer is
    // rewarded at 30 and the others are closed at 15.
    if (p.viewer == Viewer::finish)
        finish(state_, show, p.duration);
    else
        close_early(state_, show, p.duration / 2);
}

}  // namespace sdk::admob
