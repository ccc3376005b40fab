#pragma once
// Orvix rewarded videos (ad type 11). The adapter listens to the network, which reports on
// every placement; only its own placement changes its state.

#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/adpater/RetryBackoff.h"
#include "ads/base/RewardedBase.h"
#include "platform/sdk/orvix/listener.h"

namespace Pelmora::Adpater::OrvixAds {

class OrvixRewarded : public Base::RewardedBase {
public:
    OrvixRewarded();
    /// `appId` is the game id; `id` is empty.
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override;

    bool _isAdLoaded = false;
    std::string placementID;
    /// Waits of the reloads after errors.
    RetryBackoff retry;

    // The network's listener callbacks, on the main loop.
    void OnReady(const std::string& placement);
    void OnError(const std::string& message);
    void OnStart(const std::string& placement);
    void OnFinish(const std::string& placement, sdk::orvix::ShowResult result);

private:
    void SetConsent(Base::NetworkType::Consent consent);

    Handoff handoff_;
    // What the network holds: it forwards to the main loop and outlives no adapter.
    std::shared_ptr<sdk::orvix::Listener> listener_;
};

}  // namespace Pelmora::Adpater::OrvixAds
