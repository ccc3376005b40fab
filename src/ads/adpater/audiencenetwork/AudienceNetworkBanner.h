#pragma once
// Audience Network banners (ad type 22): always the 50-high banner, placed by offset and width.

#include <any>
#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/base/BannerBase.h"
#include "platform/sdk/audiencenetwork/ad_view.h"

namespace Pelmora::Adpater::AudienceNetwork {

class AudienceNetworkBanner : public Base::BannerBase {
public:
    /// Where a banner goes.
    struct AdValue {
        sdk::audiencenetwork::AdPosition pos = sdk::audiencenetwork::AdPosition::custom;
        double width = 0;
        double xposition = 0;  ///< horizontal offset
    };

    /// The consent is not passed to this network.
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd(Base::NetworkType::BannerSize bannerSize, Base::NetworkType::BannerPosition bannerPosition) override;
    void HideAd() override;
    /// A double: the width for the size (320, the screen width in the network's units, else 0).
    std::any GetAdSize(Base::NetworkType::BannerSize bannerSize) override;
    /// An AdValue for the position, with the width of the kept bannerSize.
    std::any GetAdPosition(Base::NetworkType::BannerPosition bannerPosition) override;
    void Show(const AdValue& value);

    std::string ID;
    std::unique_ptr<sdk::audiencenetwork::AdView> adView;
    Base::NetworkType::BannerSize bannerSize = Base::NetworkType::BannerSize::Banner;
    Base::NetworkType::BannerPosition bannerPosition = Base::NetworkType::BannerPosition::Top_Center;

private:
    void BannerLoaded();
    void BannerFailedToLoad(const std::string& error);
    void BannerImpressionLog();
    void BannerClicked();
    /// Drops handler calls that were already on their way from a replaced view.
    template <class... Args, class Handler>
    std::function<void(Args...)> ForCurrentView(Handler handler);
    /// The screen width in pixels as the engine reports it.
    [[nodiscard]] static float ScreenWidth();

    int view_ = 0;  // counts the views created
    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::AudienceNetwork
