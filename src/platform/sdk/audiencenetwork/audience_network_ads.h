#pragma once
// Start-up of the simulated Audience Network client, and the screen width in its units.

namespace sdk::audiencenetwork {

class AudienceNetworkAds {
public:
    [[nodiscard]] static bool is_initialized();
    static void initialize();
    /// Times `initialize` was called since the last reset (tests).
    [[nodiscard]] static int initialize_count();
    /// Back to a fresh start (sdk::reset).
    static void reset();
};

class AdUtility {
public:
    /// The screen width in the network's units (density-independent pixels).
    [[nodiscard]] static double width();
    /// The simulated device's width (default 640).
    static void set_width(double width);
};

}  // namespace sdk::audiencenetwork
