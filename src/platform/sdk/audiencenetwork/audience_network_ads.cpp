/*
 * Counts start-up calls and holds a settable screen width, both as process-wide atomics that can
 * be read and written from different threads without a lock.
 */
#include "platform/sdk/audiencenetwork/audience_network_ads.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "platform/sdk/profiles.h"
#include "platform/sdk/simulation.h"

namespace sdk::audiencenetwork {

namespace {
constexpr double default_width = 640;
std::atomic<int> initializations{0};
std::atomic<double> screen_width{default_width};
}  // namespace

bool AudienceNetworkAds::is_initialized() { return initializations > 0; }

void AudienceNetworkAds::initialize() {
    ++initializations;
    emit(audience_network, {{"op", "initialize"}});
}

int AudienceNetworkAds::initialize_count() { return initializations; }

// Restores the width as well as the count, so a width set earlier does not carry over.
void AudienceNetworkAds::reset() {
    initializations = 0;
    screen_width = default_width;
}

double AdUtility::width() { return screen_width; }

void AdUtility::set_width(double width) { screen_width = width; }

}  // namespace sdk::audiencenetwork
