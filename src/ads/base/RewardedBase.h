#pragma once

#include <string>

#include "ads/base/AdNetworkAdapter.h"
#include "ads/base/CallbackList.h"
#include "ads/so/NetworkType.h"

namespace Pelmora::Base {

/// A network's rewarded videos. Every rewarded adapter raises the two shared events below, each
/// only when it has handlers.
class RewardedBase : public AdNetworkAdapter {
public:
    class AdCompleted : public CallbackList {};
    class AdLoaded : public CallbackList {};

    /// The viewer has earned the reward.
    static inline AdCompleted OnAdCompleted;
    /// An ad has become ready.
    static inline AdLoaded OnAdLoaded;

    virtual void Initialize(const std::string& id, const std::string& appId, NetworkType::Consent consent) = 0;
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual bool isAdLoaded() = 0;

protected:
    RewardedBase() = default;
};

}  // namespace Pelmora::Base
