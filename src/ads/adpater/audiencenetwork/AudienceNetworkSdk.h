#pragma once
// Steps every Audience Network adapter shares.

#include "ads/PelmoraAdsMediation.h"
#include "platform/sdk/audiencenetwork/audience_network_ads.h"

namespace Pelmora::Adpater::AudienceNetwork {

/// First step of every Initialize.
inline void InitializeSdkIfNeeded() {
    if (!sdk::audiencenetwork::AudienceNetworkAds::is_initialized()) sdk::audiencenetwork::AudienceNetworkAds::initialize();
}

/// Registers an ad with the mediation service's scene object. Without a service object there is
/// nothing to register with, and the ad is kept by its adapter alone.
template <class Ad>
void RegisterWithService(Ad& ad) {
    if (auto* service = PelmoraAdsMediation::Instance.get()) ad.register_for_ad(service->game_object());
}

}  // namespace Pelmora::Adpater::AudienceNetwork
