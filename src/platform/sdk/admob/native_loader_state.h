#pragma once
// What a native-ad loader shares with its pending deliveries and with the ads it delivered.

#include <memory>
#include <string>

#include "platform/sdk/ad_state.h"
#include "platform/sdk/admob/unified_native_ad.h"
#include "platform/sdk/event.h"
#include "platform/sdk/screen.h"

namespace sdk::admob {

struct UnifiedNativeAd::Loader : AdState {
    Loader(std::string unit_id, bool unified_ads) : AdState("native", "unit", std::move(unit_id)), unified(unified_ads) {}
    const bool unified;
    int delivered = 0;  // under mutex
    Event<std::shared_ptr<UnifiedNativeAd>> loaded_event;
    Event<std::string> failed_event;
    Event<> clicked_event;
    Event<> impression_event;
    std::shared_ptr<ShowHandle> on_screen;  // the ad shown last, under mutex
};

}  // namespace sdk::admob
