/*
 * Simulates a rewarded video in which each show uses up one load and ends in a confirmed reward, a
 * refused reward or a failure to play. The profile's viewer picks the scripted ending, while
 * actions on the screen can bring about an ending sooner. All endings of a displayed video compete
 * for one show handle, so a single show cannot be both rewarded and refused.
 */
#include "platform/sdk/audiencenetwork/rewarded_video_ad.h"

#include "platform/engine/game_object.h"
#include "platform/sdk/audiencenetwork/full_screen_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::audiencenetwork {

RewardedVideoAd::RewardedVideoAd(std::string placement_id)
    : state_(std::make_shared<FullScreenState>("rewarded", "placement", std::move(placement_id))) {
    emit(audience_network, state_->entry("op", "create"));
}

RewardedVideoAd::~RewardedVideoAd() {
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
}

void RewardedVideoAd::register_for_ad(const engine::GameObject& owner) { register_with(*state_, owner.name); }

Event<>& RewardedVideoAd::did_load() { return state_->did_load; }
Event<std::string>& RewardedVideoAd::did_fail_with_error() { return state_->did_fail_with_error; }
Event<>& RewardedVideoAd::will_log_impression() { return state_->will_log_impression; }
Event<>& RewardedVideoAd::did_click() { return state_->did_click; }
Event<>& RewardedVideoAd::did_succeed() { return state_->did_succeed; }
Event<>& RewardedVideoAd::did_fail() { return state_->did_fail; }
Event<>& RewardedVideoAd::did_close() { return state_->did_close; }

void RewardedVideoAd::load_ad() { load(state_); }

bool RewardedVideoAd::show() {
    auto entry = state_->entry("op", "show");
    const Profile p = profile(audience_network, state_->format);
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->loaded) entry["ignored"] = "not loaded";
        // The load is spent even if the viewer setting then makes the show fail.
        state_->loaded = false;
    }
    // The viewer is recorded only for a show that goes ahead.
    if (!entry.contains("ignored")) entry["viewer"] = to_string(p.viewer);
    emit(audience_network, entry);
    if (entry.contains("ignored")) return false;
    using S = FullScreenState;
    // The failure path returns before anything is put on screen, so no impression, click or close
    // is scheduled. The result is still true, because a loaded video was there, and the error
    // arrives through the event.
    if (p.viewer == Viewer::fail) {
        auto details = state_->entry("event", "did_fail_with_error");
        details["error"] = p.error;
        deliver_later(state_, 0, audience_network, details, [error = p.error](S& s) { s.did_fail_with_error.raise(error); });
        return true;
    }
    using Show = std::shared_ptr<ShowHandle>;
    auto click = [](const std::shared_ptr<S>& state) {
        deliver_later(state, 0, audience_network, state->entry("event", "did_click"), [](S& s) { s.did_click.raise(); });
    };
    // The reward result and the close share one delivery. Ending the handle succeeds only once, so
    // a separately scheduled close for the same handle would be dropped. It also fixes the order:
    // did_succeed is raised before did_close.
    auto finish = [](const std::shared_ptr<S>& state, const Show& show, double at) {
        end_show_later(state, show, at, audience_network, state->entry("event", "did_succeed"), [](S& s) {
            s.did_succeed.raise();
            emit(audience_network, s.entry("event", "did_close"));
            s.did_close.raise();
        });
    };
    // Skipped or closed early: the server refuses the reward, and the video closes before its end.
    auto close_early = [](const std::shared_ptr<S>& state, const Show& show, double at) {
        end_show_later(state, show, at, audience_network, state->entry("event", "did_fail"), [](S& s) {
            s.did_fail.raise();
            emit(audience_network, s.entry("event", "did_close"));
            s.did_close.raise();
        });
    };
    // The viewer's actions pass a delay of 0, so they normally beat the scripted ending below,
    // which then finds the handle already ended. Closing and skipping both refuse the reward; only
    // watching to the end grants it.
    auto show = put_on_screen(shown_ad(audience_network, ShownFormat::rewarded, state_->id, p.duration),
                              {{ViewerAction::close, [state = state_, close_early](const Show& h) { close_early(state, h, 0); }},
                               {ViewerAction::skip, [state = state_, close_early](const Show& h) { close_early(state, h, 0); }},
                               {ViewerAction::watch_to_end, [state = state_, finish](const Show& h) { finish(state, h, 0); }},
                               {ViewerAction::click, [state = state_, click](const Show&) { click(state); }}});
    deliver_later(state_, 0, audience_network, state_->entry("event", "will_log_impression"), [](S& s) { s.will_log_impression.raise(); });
    if (p.click) click(state_);
    // With a duration of 30, a finishing viewer is rewarded at 30, while one who skips or closes
    // early is refused at 15.
    if (p.viewer == Viewer::finish)
        finish(state_, show, p.duration);
    else
        close_early(state_, show, p.duration / 2);
    return true;
}

}  // namespace sdk::audiencenetwork
