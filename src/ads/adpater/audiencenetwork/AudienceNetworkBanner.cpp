/*
 * Runs Audience Network banners, which are requested first and placed only once loaded. LoadAd
 * stores the wanted size and position, creates a numbered view and starts the load; BannerLoaded
 * then works out width and offset from the stored values and shows the view. Callbacks reach the
 * main loop through the handoff and are dropped if LoadAd has since created another view.
 * Initialize must run before LoadAd, which needs the id.
 */
#include "ads/adpater/audiencenetwork/AudienceNetworkBanner.h"

#include "ads/adpater/audiencenetwork/AudienceNetworkSdk.h"
#include "ads/logger/Logs.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace Pelmora::Adpater::AudienceNetwork {

using Base::NetworkType::BannerPosition;
using Base::NetworkType::BannerSize;
using Logger::Logs;
using Logger::LogType;
using sdk::audiencenetwork::AdPosition;

void AudienceNetworkBanner::Initialize(const std::string& id, const std::string&, Base::NetworkType::Consent) {
    InitializeSdkIfNeeded();
    ID = id;
}

template <class... Args, class Handler>
std::function<void(Args...)> AudienceNetworkBanner::ForCurrentView(Handler handler) {
    // The view number is fixed when the handler is bound. After a second LoadAd view_ is 2, so a
    // callback bound with 1 fails the comparison and cannot act on the newer view.
    return handoff_.bind<Args...>([this, view = view_, handler](Args... args) {
        if (view == view_) (this->*handler)(args...);
    });
}

void AudienceNetworkBanner::LoadAd(BannerSize bannerSize_, BannerPosition bannerPosition_) {
    // Both values are kept because placement waits for BannerLoaded, which is given no arguments.
    bannerSize = bannerSize_;
    bannerPosition = bannerPosition_;
    // The requested size does not change the kind of ad: it only decides the width and offset used
    // when showing it.
    adView = std::make_unique<sdk::audiencenetwork::AdView>(ID, sdk::audiencenetwork::AdSize::banner_height_50);
    // Must come before the handlers are bound, or their number would be outdated at once.
    ++view_;
    RegisterWithService(*adView);
    // Each event takes one handler through set, so HideAd can clear it without a token.
    adView->did_load().set(ForCurrentView<>(&AudienceNetworkBanner::BannerLoaded));
    adView->did_fail_with_error().set(ForCurrentView<std::string>(&AudienceNetworkBanner::BannerFailedToLoad));
    adView->will_log_impression().set(ForCurrentView<>(&AudienceNetworkBanner::BannerImpressionLog));
    adView->did_click().set(ForCurrentView<>(&AudienceNetworkBanner::BannerClicked));
    adView->load_ad();
}

void AudienceNetworkBanner::HideAd() {
    if (!adView) return;  // nothing loaded yet
    adView->did_load().clear();
    adView->did_fail_with_error().clear();
    adView->will_log_impression().clear();
    adView->did_click().clear();
    // A view is disposed only while it still reports itself valid.
    if (adView->is_valid()) adView->dispose();
}

void AudienceNetworkBanner::BannerLoaded() {
    Logs::ShowLog("Audience Network Banner Loaded", LogType::Info);
    // The position is worked out now rather than in LoadAd, so it follows the screen width at the
    // time the banner appears.
    Show(std::any_cast<AdValue>(GetAdPosition(bannerPosition)));
}

// Requires a view created by LoadAd, as adView is used without a test.
void AudienceNetworkBanner::Show(const AdValue& value) { adView->show(value.pos, value.width, value.xposition); }

void AudienceNetworkBanner::BannerFailedToLoad(const std::string& error) {
    Logs::ShowLog("Audience Network Banner failed to Load with error: " + error, LogType::Info);
}

void AudienceNetworkBanner::BannerImpressionLog() { Logs::ShowLog("Audience Network Banner Impression Logged", LogType::Info); }

void AudienceNetworkBanner::BannerClicked() { Logs::ShowLog("Audience Network Banner Clicked", LogType::Info); }

std::any AudienceNetworkBanner::GetAdSize(BannerSize size) {
    switch (size) {
        // The value must be stored as a double, hence 320.0: GetAdPosition casts to double, and an
        // int in the std::any would make that cast throw.
        case BannerSize::Banner: return 320.0;
        case BannerSize::SmartBanner: return sdk::audiencenetwork::AdUtility::width();
    }
    return 0.0;
}

float AudienceNetworkBanner::ScreenWidth() {
    if (auto* service = PelmoraAdsMediation::Instance.get()) return service->world().ui().screen().x;
    return engine::RectTransform::reference_width;  // the engine's screen before any is set
}

std::any AudienceNetworkBanner::GetAdPosition(BannerPosition position) {
    // The width comes from the stored bannerSize and not from an argument, so LoadAd has to set it
    // first.
    const double w = std::any_cast<double>(GetAdSize(bannerSize));
    // Integer division drops any half: a width of 1081 gives 540.
    const int s = static_cast<int>(ScreenWidth()) / 2;
    const bool standard = w == 320;
    const double centre = standard ? (s - 320) - 160 : 0;
    // Puts the banner's right edge at s: a 1920 pixel screen gives s = 960 and an offset of 640,
    // and 640 + 320 = 960. A banner of another width starts at 0.
    const double right = standard ? s - 320 : 0;
    switch (position) {
        case BannerPosition::Top_Center: return AdValue{AdPosition::top, w, centre};
        case BannerPosition::Top_Right: return AdValue{AdPosition::top, w, right};
        case BannerPosition::Top_Left: return AdValue{AdPosition::top, w, 0};
        case BannerPosition::Bottom_Center: return AdValue{AdPosition::bottom, w, centre};
        case BannerPosition::Bottom_Right: return AdValue{AdPosition::bottom, w, right};
        case BannerPosition::Bottom_Left: return AdValue{AdPosition::bottom, w, 0};
    }
    // A position that no case names still yields an AdValue, so the cast in BannerLoaded succeeds,
    // with zero width and offset.
    return AdValue{AdPosition::custom, 0, 0};
}

}  // namespace Pelmora::Adpater::AudienceNetwork
