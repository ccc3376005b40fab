#pragma once
// What a simulated Audience Network interstitial or rewarded video shares with its deliveries.

#include <string>

#include "platform/sdk/ad_state.h"
#include "platform/sdk/event.h"

namespace sdk::audiencenetwork {

struct FullScreenState : AdState {
    using AdState::AdState;
    Event<> did_load;
    Event<std::string> did_fail_with_error;
    Event<> will_log_impression;
    Event<> did_click;
    Event<> did_close;
    Event<> did_succeed;  // rewarded videos only: the server-side confirmations
    Event<> did_fail;
};

/// Registers the ad with a scene object (recorded only: the ad lives as long as its owner keeps it).
void register_with(const AdState& state, const std::string& object_name);
/// Requests an ad; did load or did fail with error follows after the profile's delay.
void load(const std::shared_ptr<FullScreenState>& state);

}  // namespace sdk::audiencenetwork
