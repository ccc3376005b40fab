#pragma once
// A simulated AdMob native-ad loader for one unit, built for unified native ads.

#include <memory>
#include <string>

#include "platform/sdk/admob/ad_request.h"
#include "platform/sdk/admob/unified_native_ad.h"
#include "platform/sdk/event.h"

namespace sdk::admob {

class AdLoader {
public:
    class Builder {
    public:
        explicit Builder(std::string unit_id) : unit_(std::move(unit_id)) {}
        Builder& for_unified_native_ad();
        [[nodiscard]] AdLoader build() const;

    private:
        std::string unit_;
        bool unified_ = false;
    };

    AdLoader(AdLoader&&) noexcept = default;
    AdLoader& operator=(AdLoader&&) noexcept = default;
    /// Pending deliveries are dropped.
    ~AdLoader();

    // Raised on the simulation thread.
    Event<std::shared_ptr<UnifiedNativeAd>>& on_unified_native_ad_loaded();
    Event<std::string>& on_ad_failed_to_load();
    Event<>& on_native_ad_clicked();
    Event<>& on_native_ad_impression();

    /// Requests one native ad; a filled request delivers a new UnifiedNativeAd.
    void load_ad(const AdRequest& request);

private:
    AdLoader(std::string unit_id, bool unified);
    std::shared_ptr<UnifiedNativeAd::Loader> state_;
};

}  // namespace sdk::admob
