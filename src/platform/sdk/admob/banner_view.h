#pragma once
// A simulated AdMob banner view: created for a unit, size and position; shown once loaded.

#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/admob/ad_request.h"
#include "platform/sdk/event.h"

namespace sdk::admob {

enum class AdSize { banner, smart_banner };
enum class AdPosition { top, top_left, top_right, bottom, bottom_left, bottom_right };

[[nodiscard]] std::string_view to_string(AdSize size);
[[nodiscard]] std::string_view to_string(AdPosition position);

class BannerView {
public:
    BannerView(std::string unit_id, AdSize size, AdPosition position);
    /// Pending deliveries are dropped.
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Raised on the simulation thread.
    Event<>& on_ad_loaded();
    Event<std::string>& on_ad_failed_to_load();
    Event<>& on_ad_opening();
    Event<>& on_ad_closed();
    Event<>& on_ad_leaving_application();

    void load_ad(const AdRequest& request);
    /// Puts the view on screen; a clicking viewer then opens, leaves the application and comes back.
    void show();
    void hide();
    /// The view is gone; later calls are ignored.
    void destroy();
    [[nodiscard]] bool is_visible() const;
    [[nodiscard]] AdSize size() const { return size_; }
    [[nodiscard]] AdPosition position() const { return position_; }

    struct State;

private:
    std::shared_ptr<State> state_;
    AdSize size_;
    AdPosition position_;
};

}  // namespace sdk::admob
