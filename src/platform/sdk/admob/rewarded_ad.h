#pragma once
// A simulated AdMob rewarded video for one ad unit; it may be loaded again after each show.

#include <memory>
#include <string>

#include "platform/sdk/admob/ad_request.h"
#include "platform/sdk/event.h"

namespace sdk::admob {

struct Reward {
    std::string type;
    double amount = 0;
};

class RewardedAd {
public:
    explicit RewardedAd(std::string unit_id);
    /// Pending deliveries are dropped.
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    // Raised on the simulation thread.
    Event<>& on_ad_loaded();
    Event<std::string>& on_ad_failed_to_load();
    Event<>& on_ad_opening();
    Event<std::string>& on_ad_failed_to_show();
    Event<Reward>& on_user_earned_reward();
    Event<>& on_ad_closed();

    void load_ad(const AdRequest& request);
    [[nodiscard]] bool is_loaded() const;
    /// Shows a loaded video; the profile's viewer decides: finish (opening, reward, closed), skip or
    /// close_early (opening, closed without reward), fail (failed to show). Without one, nothing.
    void show();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace sdk::admob
