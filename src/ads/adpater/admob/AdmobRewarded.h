/*
 * Declares the rewarded-video adapter, which reports loading and completion through events it
 * inherits and tracks whether a video is ready.
 */
#pragma once
// AdMob rewarded videos (ad type 10).

#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/base/RewardedBase.h"
#include "platform/sdk/admob/rewarded_ad.h"

namespace Pelmora::Adpater::Admob {

class AdmobRewarded : public Base::RewardedBase {
public:
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override;

    // Raised by a successful load; lowered by a reward, a close or a failure to show, but not by
    // the opening itself.
    bool _isAdLoaded = false;
    // Null until Initialize, which is why loading and showing test it first.
    std::unique_ptr<sdk::admob::RewardedAd> rewardedAd;
    Base::NetworkType::Consent Adconsent = Base::NetworkType::Consent::Default;

private:
    [[nodiscard]] sdk::admob::AdRequest SetConsent(Base::NetworkType::Consent consent) const;
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const sdk::admob::Reward& reward);
    void HandleRewardedAdClosed();

    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::Admob
