#pragma once
// A simulated Audience Network interstitial for one placement.

#include <memory>
#include <string>

#include "platform/sdk/event.h"

namespace engine {
class GameObject;
}

namespace sdk::audiencenetwork {

struct FullScreenState;

class InterstitialAd {
public:
    explicit InterstitialAd(std::string placement_id);
    /// Pending deliveries are dropped.
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void register_for_ad(const engine::GameObject& owner);

    // Callbacks, raised on the simulation thread.
    Event<>& did_load();
    Event<std::string>& did_fail_with_error();
    Event<>& will_log_impression();
    Event<>& did_click();
    Event<>& did_close();

    void load_ad();
    /// Shows a loaded ad (impression, a click when the viewer clicks, close after the profile's
    /// duration) and returns true; false without one.
    bool show();

private:
    std::shared_ptr<FullScreenState> state_;
};

}  // namespace sdk::audiencenetwork
