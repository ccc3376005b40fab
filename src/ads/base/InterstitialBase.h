#pragma once

#include <string>

#include "ads/base/AdNetworkAdapter.h"
#include "ads/so/NetworkType.h"

namespace Pelmora::Base {

/// A network's interstitial ads.
class InterstitialBase : public AdNetworkAdapter {
public:
    /// Runs once: prepares the network for `id` and keeps what it needs of `consent`.
    virtual void Initialize(const std::string& id, const std::string& appId, NetworkType::Consent consent) = 0;
    /// Requests an ad and returns at once; the result arrives through the network's events.
    virtual void LoadAd() = 0;
    /// Shows the held ad when isAdLoaded, else nothing.
    virtual void ShowAd() = 0;
    /// True exactly when an ad is held that ShowAd would show.
    virtual bool isAdLoaded() = 0;

protected:
    InterstitialBase() = default;
};

}  // namespace Pelmora::Base
