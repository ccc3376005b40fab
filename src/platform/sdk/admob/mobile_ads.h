#pragma once
// Start-up of the simulated AdMob client.

#include <functional>

namespace sdk::admob {

class MobileAds {
public:
    /// Starts the client (again, if asked again); `on_complete` runs on the simulation thread.
    static void initialize(std::function<void()> on_complete);
    /// Times `initialize` was called since the last reset (tests).
    [[nodiscard]] static int initialize_count();
    /// Back to a fresh start (sdk::reset).
    static void reset();
};

}  // namespace sdk::admob
