#pragma once
// Orvix interstitials (ad type 1): readiness is always the network's current answer.

#include <string>

#include "ads/base/InterstitialBase.h"

namespace Pelmora::Adpater::OrvixAds {

class OrvixInterstitial : public Base::InterstitialBase {
public:
    /// `appId` is the game id; `id` is empty.
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    /// Logs the readiness on every call.
    bool isAdLoaded() override;

    std::string placementID;

private:
    void SetConsent(Base::NetworkType::Consent consent);
};

}  // namespace Pelmora::Adpater::OrvixAds
