#pragma once

#include <any>
#include <string>

#include "ads/base/AdNetworkAdapter.h"
#include "ads/so/NetworkType.h"

namespace Pelmora::Base {

/// A network's banners. LoadAd loads and displays; there is no separate show.
class BannerBase : public AdNetworkAdapter {
public:
    virtual void Initialize(const std::string& id, const std::string& appId, NetworkType::Consent consent) = 0;
    virtual void LoadAd(NetworkType::BannerSize bannerSize, NetworkType::BannerPosition bannerPosition) = 0;
    /// Takes the banner off the screen.
    virtual void HideAd() = 0;
    /// The size in the network's own type, held in the std::any.
    virtual std::any GetAdSize(NetworkType::BannerSize bannerSize) = 0;
    /// The position in the network's own type, held in the std::any.
    virtual std::any GetAdPosition(NetworkType::BannerPosition bannerPosition) = 0;

    /// GetAdSize as the network's type T; throws std::bad_any_cast for another T.
    template <class T, class T1 = NetworkType::BannerSize>
    T GetAdSizeAs(T1 bannerSize) {
        return std::any_cast<T>(GetAdSize(bannerSize));
    }
    template <class T, class T1 = NetworkType::BannerPosition>
    T GetAdPositionAs(T1 bannerPosition) {
        return std::any_cast<T>(GetAdPosition(bannerPosition));
    }

protected:
    BannerBase() = default;
};

}  // namespace Pelmora::Base
