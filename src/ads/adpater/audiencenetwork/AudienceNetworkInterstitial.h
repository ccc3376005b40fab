#pragma once
// Audience Network interstitials (ad type 2). Reload by themselves after a failure and a close.

#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/adpater/RetryBackoff.h"
#include "ads/base/InterstitialBase.h"
#include "platform/sdk/audiencenetwork/interstitial_ad.h"

namespace Pelmora::Adpater::AudienceNetwork {

class AudienceNetworkInterstitial : public Base::InterstitialBase {
public:
    /// The consent is not passed to this network.
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override;

    bool _isAdLoaded = false;
    std::unique_ptr<sdk::audiencenetwork::InterstitialAd> interstitialAd;
    /// Waits of the reloads after failures.
    RetryBackoff retry;

private:
    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::AudienceNetwork
