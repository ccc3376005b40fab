/*
 * Holds the request logic shared by the banner, interstitial and rewarded ads, which differ here
 * only in the format stored in their state.
 */
#include "platform/sdk/audiencenetwork/full_screen_state.h"

#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::audiencenetwork {

void register_with(const AdState& state, const std::string& object_name) {
    auto entry = state.entry("op", "register");
    entry["object"] = object_name;
    emit(audience_network, entry);
}

void load(const std::shared_ptr<FullScreenState>& state) {
    emit(audience_network, state->entry("op", "load"));
    const Profile p = profile(audience_network, state->format);
    // The outcome is drawn when the load is requested, not when it is delivered.
    if (draw_fill(audience_network, state->format)) {
        deliver_later(state, p.delay, audience_network, state->entry("event", "did_load"), [](FullScreenState& s) {
            {
                // The lock ends before the event is raised, because a listener may call show() at
                // once, and that takes the same mutex.
                std::lock_guard lock(s.mutex);
                s.loaded = true;
            }
            s.did_load.raise();
        });
    } else {
        auto details = state->entry("event", "did_fail_with_error");
        details["error"] = p.error;
        deliver_later(state, p.delay, audience_network, details,
                      [error = p.error](FullScreenState& s) { s.did_fail_with_error.raise(error); });
    }
}

}  // namespace sdk::audiencenetwork
