/*
 * Counts and logs each start-up request, then queues its completion with no delay.
 */
#include "platform/sdk/admob/mobile_ads.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "platform/sdk/profiles.h"
#include "platform/sdk/simulation.h"

namespace sdk::admob {

namespace {
std::atomic<int> initializations{0};
}

void MobileAds::initialize(std::function<void()> on_complete) {
    ++initializations;
    emit(admob_network, {{"op", "initialize"}});
    after(0, [on_complete = std::move(on_complete)] {
        emit(admob_network, {{"event", "initialized"}});
        // The completion is already logged by now, and an empty callback is accepted and skipped.
        if (on_complete) on_complete();
    });
}

int MobileAds::initialize_count() { return initializations; }

void MobileAds::reset() { initializations = 0; }

}  // namespace sdk::admob
