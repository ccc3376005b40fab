#pragma once
// Audience Network rewarded videos (ad type 12). The reward is reported when a video that the
// server confirmed as watched closes; they reload by themselves after a failure and a close.

#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/adpater/RetryBackoff.h"
#include "ads/base/RewardedBase.h"
#include "platform/sdk/audiencenetwork/rewarded_video_ad.h"

namespace Pelmora::Adpater::AudienceNetwork {

class AudienceNetworkRewarded : public Base::RewardedBase {
public:
    /// The consent is not passed to this network.
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override;

    bool _isAdLoaded = false;
    std::unique_ptr<sdk::audiencenetwork::RewardedVideoAd> rewardedVideoAd;
    /// Waits of the reloads after failures.
    RetryBackoff retry;

private:
    bool watched_ = false;  // the server confirmed the shown video as watched
    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::AudienceNetwork
