#pragma once
// AdMob banners (ad type 20): loaded and shown by LoadAd, taken down by HideAd.

#include <any>
#include <memory>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/base/BannerBase.h"
#include "platform/sdk/admob/banner_view.h"

namespace Pelmora::Adpater::Admob {

class AdmobBanner : public Base::BannerBase {
public:
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd(Base::NetworkType::BannerSize bannerSize, Base::NetworkType::BannerPosition bannerPosition) override;
    void HideAd() override;
    /// An sdk::admob::AdSize.
    std::any GetAdSize(Base::NetworkType::BannerSize bannerSize) override;
    /// An sdk::admob::AdPosition.
    std::any GetAdPosition(Base::NetworkType::BannerPosition bannerPosition) override;

    std::unique_ptr<sdk::admob::BannerView> bannerView;
    std::string ID;
    Base::NetworkType::Consent Adconsent = Base::NetworkType::Consent::Default;

private:
    [[nodiscard]] sdk::admob::AdRequest SetConsent(Base::NetworkType::Consent consent) const;
    /// Drops handler calls that were already on their way from a replaced view.
    template <class... Args, class Handler>
    std::function<void(Args...)> ForCurrentView(Handler handler);
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    int handlers_[5] = {};
    int view_ = 0;  // counts the views created
    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::Admob
