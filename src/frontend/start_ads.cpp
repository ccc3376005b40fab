/*
 * Initialises the ad service first, then asks it to load ads.
 */
#include "frontend/start_ads.h"

#include "ads/Ads.h"

namespace frontend {

void start_ads::start() {
    Pelmora::Ads().Initialize();
    Pelmora::Ads().LoadAds();
}

void start_ads::reflect(engine::TypeInfo<start_ads>&) {}

}  // namespace frontend
