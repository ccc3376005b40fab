#pragma once
// The simulated Orvix client: one game id, placements addressed by name, listeners that hear
// about every placement, and one banner.

#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/orvix/banner_options.h"
#include "platform/sdk/orvix/listener.h"
#include "platform/sdk/orvix/meta_data.h"

namespace sdk::orvix {

class Advertisement {
public:
    [[nodiscard]] static bool is_initialized();
    static void initialize(const std::string& game_id);
    static void set_meta_data(const MetaData& meta_data);
    /// The client keeps the listener as long as its owner does.
    static void add_listener(const std::shared_ptr<Listener>& listener);
    /// Listeners hear ready or error after the profile's delay. A placement whose name contains
    /// "reward" uses the rewarded profile, any other the interstitial one.
    static void load(const std::string& placement);
    [[nodiscard]] static bool is_ready(const std::string& placement);
    /// Shows a ready placement: start, then finish with the result the profile's viewer gives
    /// (finished for interstitials). Not ready: nothing.
    static void show(const std::string& placement);

    class Banner {
    public:
        static void set_position(BannerPosition position);
        static void load(const std::string& placement, const std::shared_ptr<BannerLoadOptions>& options);
        static void show(const std::string& placement, const std::shared_ptr<BannerOptions>& options);
        static void hide(bool destroy);
        [[nodiscard]] static bool is_visible();
        [[nodiscard]] static BannerPosition position();
    };

    /// Times `initialize` and `set_meta_data` were called since the last reset, and the last
    /// metadata (tests).
    [[nodiscard]] static int initialize_count();
    [[nodiscard]] static int meta_data_count();
    [[nodiscard]] static MetaData last_meta_data();
    /// Back to a fresh start (sdk::reset).
    static void reset();
};

[[nodiscard]] std::string_view to_string(BannerPosition position);

}  // namespace sdk::orvix
