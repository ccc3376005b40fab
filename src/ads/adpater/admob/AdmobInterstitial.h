/*
 * Declares the interstitial adapter, which holds one SDK ad object at a time and remembers between
 * events whether it can be shown.
 */
#pragma once
// AdMob interstitials (ad type 0).

#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/base/InterstitialBase.h"
#include "platform/sdk/admob/interstitial_ad.h"

namespace Pelmora::Adpater::Admob {

class AdmobInterstitial : public Base::InterstitialBase {
public:
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override;

    // Raised by the loaded event and lowered when the ad opens; ShowAd goes by it.
    bool _isAdLoaded = false;
    std::unique_ptr<sdk::admob::InterstitialAd> interstitial;
    Base::NetworkType::Consent Adconsent = Base::NetworkType::Consent::Default;

private:
    [[nodiscard]] sdk::admob::AdRequest SetConsent(Base::NetworkType::Consent consent) const;
    /// A new SDK interstitial for the unit, with the handlers attached.
    void CreateInterstitial();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    // Outlives the SDK object, so that the next one can be built for the same unit.
    std::string unitId_;
    // Its token expires with the adapter, so handlers still queued then are skipped.
    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::Admob
