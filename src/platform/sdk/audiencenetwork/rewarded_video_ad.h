#pragma once
// A simulated Audience Network rewarded video for one placement.

#include <memory>
#include <string>

#include "platform/sdk/event.h"

namespace engine {
class GameObject;
}

namespace sdk::audiencenetwork {

struct FullScreenState;

class RewardedVideoAd {
public:
    explicit RewardedVideoAd(std::string placement_id);
    /// Pending deliveries are dropped.
    ~RewardedVideoAd();
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

    void register_for_ad(const engine::GameObject& owner);

    // Callbacks, raised on the simulation thread.
    Event<>& did_load();
    Event<std::string>& did_fail_with_error();
    Event<>& will_log_impression();
    Event<>& did_click();
    Event<>& did_succeed();  ///< the server confirmed the reward
    Event<>& did_fail();     ///< the server refused the reward
    Event<>& did_close();

    void load_ad();
    /// Shows a loaded video and returns true; false without one. The profile's viewer decides:
    /// finish (impression, succeed, close), skip or close_early (impression, fail, close), fail
    /// (did fail with error, no close).
    bool show();

private:
    std::shared_ptr<FullScreenState> state_;
};

}  // namespace sdk::audiencenetwork
