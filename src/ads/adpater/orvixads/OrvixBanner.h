#pragma once
// Orvix banners (ad type 21): the network decides the size; shown once loaded.

#include <any>
#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/base/BannerBase.h"
#include "platform/sdk/orvix/banner_options.h"

namespace Pelmora::Adpater::OrvixAds {

class OrvixBanner : public Base::BannerBase {
public:
    /// `appId` is the game id; `id` is empty.
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    /// `bannerSize` is not used.
    void LoadAd(Base::NetworkType::BannerSize bannerSize, Base::NetworkType::BannerPosition bannerPosition) override;
    void HideAd() override;
    /// An empty std::string for every size.
    std::any GetAdSize(Base::NetworkType::BannerSize bannerSize) override;
    /// An sdk::orvix::BannerPosition.
    std::any GetAdPosition(Base::NetworkType::BannerPosition bannerPosition) override;

    std::string placementID;
    std::shared_ptr<sdk::orvix::BannerOptions> bannerOptions;
    std::shared_ptr<sdk::orvix::BannerLoadOptions> bannerLoadOptions;

private:
    void SetConsent(Base::NetworkType::Consent consent);
    void LoadSucceeded();
    void BannerShowCallBack();
    void BannerHideCallBack();
    void BannerClickCallBack();
    void BannerLoadErrorCallBack(const std::string& message);

    int errorHandler_ = 0;
    int showHandler_ = 0, hideHandler_ = 0, clickHandler_ = 0;
    bool hidden_ = false;  // hidden since the last load request: a late load shows nothing
    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::OrvixAds
