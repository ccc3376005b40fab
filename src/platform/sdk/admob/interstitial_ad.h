#pragma once
// A simulated AdMob interstitial for one ad unit. An object serves one ad: after destroy it
// ignores loads and shows.

#include <memory>
#include <string>

#include "platform/sdk/admob/ad_request.h"
#include "platform/sdk/event.h"

namespace sdk::admob {

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unit_id);
    /// Pending deliveries of a destroyed ad are dropped.
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Raised on the simulation thread.
    Event<>& on_ad_loaded();
    Event<std::string>& on_ad_failed_to_load();  ///< the error message
    Event<>& on_ad_opening();
    Event<>& on_ad_closed();
    Event<>& on_ad_leaving_application();

    /// Requests an ad; the answer comes after the profile's delay.
    void load_ad(const AdRequest& request);
    [[nodiscard]] bool is_loaded() const;
    /// Shows a loaded ad: opening, leaving application if the viewer clicks, closed after the
    /// profile's duration. Without a loaded ad nothing happens.
    void show();
    void destroy();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace sdk::admob
