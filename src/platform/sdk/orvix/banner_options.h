#pragma once
// Callbacks of one Orvix banner load and of one shown banner. The client keeps the objects it
// is given, so callbacks removed later are not called.

#include <string>

#include "platform/sdk/event.h"

namespace sdk::orvix {

/// The numbers are the network's.
enum class BannerPosition { top_left = 0, top_center = 1, top_right = 2, bottom_left = 3, bottom_center = 4, bottom_right = 5, center = 6 };

struct BannerLoadOptions {
    Event<> load_callback;
    Event<std::string> error_callback;
};

struct BannerOptions {
    Event<> show_callback;
    Event<> hide_callback;
    Event<> click_callback;
};

}  // namespace sdk::orvix
