/*
 * Runs one AdMob banner at a time: LoadAd builds a view for the kept unit id, attaches its
 * handlers and requests an ad, and the loaded handler puts the view on screen. Events pass through
 * the handoff to the main loop, where they are dropped unless the view number they were bound with
 * is still current. LoadAd and HideAd both move that number on. Initialize has to come first,
 * since it supplies the id and the consent that a request needs.
 */
#include "ads/adpater/admob/AdmobBanner.h"

#include "ads/adpater/admob/AdmobConsent.h"
#include "ads/logger/Logs.h"
#include "platform/sdk/admob/mobile_ads.h"

namespace Pelmora::Adpater::Admob {

using Base::NetworkType::BannerPosition;
using Base::NetworkType::BannerSize;
using Logger::Logs;
using Logger::LogType;
using sdk::admob::AdPosition;
using sdk::admob::AdSize;

void AdmobBanner::Initialize(const std::string& id, const std::string&, Base::NetworkType::Consent consent) {
    // Read when a request is built, so a new answer affects the next LoadAd and not a banner
    // already up.
    Adconsent = consent;
    sdk::admob::MobileAds::initialize(handoff_.bind<>([] {}));
    ID = id;
}

template <class... Args, class Handler>
std::function<void(Args...)> AdmobBanner::ForCurrentView(Handler handler) {
    // The number is copied at binding time and compared on the main loop. If the first view is
    // number 1, HideAd makes the count 2, and a loaded event bound with 1 that runs afterwards
    // does nothing. Capturing this is sound because the handoff skips the call once the adapter's
    // token is gone.
    return handoff_.bind<Args...>([this, view = view_, handler](Args... args) {
        if (view == view_) (this->*handler)(args...);
    });
}

void AdmobBanner::LoadAd(BannerSize bannerSize, BannerPosition bannerPosition) {
    // A view still up from an earlier load would stay on screen unreachable.
    if (bannerView) HideAd();
    // The casts throw std::bad_any_cast unless GetAdSize and GetAdPosition store exactly these SDK
    // types.
    bannerView = std::make_unique<sdk::admob::BannerView>(ID, std::any_cast<AdSize>(GetAdSize(bannerSize)),
                                                          std::any_cast<AdPosition>(GetAdPosition(bannerPosition)));
    // Has to precede the subscriptions: handlers bound with the old number would be ignored as
    // outdated.
    ++view_;
    // The tokens are kept by slot and HideAd returns them by the same index, so the two lists must
    // change together.
    handlers_[0] = bannerView->on_ad_loaded().subscribe(ForCurrentView<>(&AdmobBanner::HandleOnAdLoaded));
    handlers_[1] = bannerView->on_ad_failed_to_load().subscribe(ForCurrentView<std::string>(&AdmobBanner::HandleOnAdFailedToLoad));
    handlers_[2] = bannerView->on_ad_opening().subscribe(ForCurrentView<>(&AdmobBanner::HandleOnAdOpened));
    handlers_[3] = bannerView->on_ad_closed().subscribe(ForCurrentView<>(&AdmobBanner::HandleOnAdClosed));
    handlers_[4] = bannerView->on_ad_leaving_application().subscribe(ForCurrentView<>(&AdmobBanner::HandleOnAdLeavingApplication));
    bannerView->load_ad(SetConsent(Adconsent));
}

void AdmobBanner::HideAd() {
    if (!bannerView) return;  // nothing loaded yet
    bannerView->hide();
    bannerView->destroy();
    bannerView->on_ad_loaded().unsubscribe(handlers_[0]);
    bannerView->on_ad_failed_to_load().unsubscribe(handlers_[1]);
    bannerView->on_ad_opening().unsubscribe(handlers_[2]);
    bannerView->on_ad_closed().unsubscribe(handlers_[3]);
    bannerView->on_ad_leaving_application().unsubscribe(handlers_[4]);
    bannerView.reset();
    // Unsubscribing does not recall calls already queued; without this step a late
    // HandleOnAdLoaded would dereference the empty bannerView.
    ++view_;
}

std::any AdmobBanner::GetAdSize(BannerSize bannerSize) {
    return bannerSize == BannerSize::SmartBanner ? AdSize::smart_banner : AdSize::banner;
}

std::any AdmobBanner::GetAdPosition(BannerPosition bannerPosition) {
    switch (bannerPosition) {
        case BannerPosition::Top_Center: return AdPosition::top;
        case BannerPosition::Top_Right: return AdPosition::top_right;
        case BannerPosition::Top_Left: return AdPosition::top_left;
        case BannerPosition::Bottom_Center: return AdPosition::bottom;
        case BannerPosition::Bottom_Right: return AdPosition::bottom_right;
        case BannerPosition::Bottom_Left: return AdPosition::bottom_left;
    }
    // Reached only by a value that no case names.
    return AdPosition::top;
}

sdk::admob::AdRequest AdmobBanner::SetConsent(Base::NetworkType::Consent consent) const { return RequestFor(consent); }

void AdmobBanner::HandleOnAdLoaded() {
    bannerView->show();
    Logs::ShowLog("Admob Banner Loaded and showing Banner", LogType::Info);
}

void AdmobBanner::HandleOnAdFailedToLoad(const std::string& message) {
    Logs::ShowLog("Admob Banner failed to load with error: " + message, LogType::Info);
}

void AdmobBanner::HandleOnAdOpened() { Logs::ShowLog("Admob Banner Opened", LogType::Info); }

void AdmobBanner::HandleOnAdClosed() { Logs::ShowLog("Admob Banner Closed", LogType::Info); }

void AdmobBanner::HandleOnAdLeavingApplication() { Logs::ShowLog("Admob Banner leaving application", LogType::Info); }

}  // namespace Pelmora::Adpater::Admob
