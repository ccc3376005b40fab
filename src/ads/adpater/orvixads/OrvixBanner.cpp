/*
 * Loads an Orvix banner and shows it as soon as the load succeeds. LoadAd creates fresh load
 * options and subscribes to their callbacks; the load callback leads to LoadSucceeded, which
 * creates the show options and asks the network to display the banner. HideAd can come at any
 * point in that chain, and hidden_ carries its decision to a load that is still on its way.
 * Initialize must run before LoadAd, because it fills the placement name.
 */
#include "ads/adpater/orvixads/OrvixBanner.h"

#include "ads/adpater/orvixads/OrvixSdk.h"
#include "ads/logger/Logs.h"
#include "platform/sdk/orvix/advertisement.h"

namespace Pelmora::Adpater::OrvixAds {

using Base::NetworkType::BannerPosition;
using Base::NetworkType::BannerSize;
using Logger::Logs;
using Logger::LogType;
using sdk::orvix::Advertisement;

void OrvixBanner::Initialize(const std::string&, const std::string& appId, Base::NetworkType::Consent consent) {
    // Another Orvix adapter may have started the network already; then neither the game id nor the
    // consent given here is sent.
    if (!Advertisement::is_initialized()) {
        Advertisement::initialize(appId);
        SetConsent(consent);
    }
    placementID = PlacementIds().BannerPlacementID;
}

void OrvixBanner::SetConsent(Base::NetworkType::Consent consent) { SendConsent(consent); }

void OrvixBanner::LoadAd(BannerSize, BannerPosition bannerPosition) {
    // A new request overrides an earlier HideAd, so this load may show its banner.
    hidden_ = false;
    bannerLoadOptions = std::make_shared<sdk::orvix::BannerLoadOptions>();
    errorHandler_ = bannerLoadOptions->error_callback.subscribe(
        handoff_.bind<std::string>([this](const std::string& m) { BannerLoadErrorCallBack(m); }));
    bannerLoadOptions->load_callback.set(handoff_.bind<>([this] { LoadSucceeded(); }));
    // GetAdPosition must keep returning the network's own enum: any_cast throws std::bad_any_cast
    // for any other type.
    Advertisement::Banner::set_position(std::any_cast<sdk::orvix::BannerPosition>(GetAdPosition(bannerPosition)));
    Advertisement::Banner::load(placementID, bannerLoadOptions);
}

void OrvixBanner::LoadSucceeded() {
    Logs::ShowLog("Orvix Ads Banner load successful", LogType::Info);
    // Covers LoadAd, HideAd, then a late load callback: hidden_ is true by then, so no banner
    // appears.
    if (hidden_) return;
    // Each show gets its own options object, and the three handler ids below are valid only for
    // that object.
    bannerOptions = std::make_shared<sdk::orvix::BannerOptions>();
    showHandler_ = bannerOptions->show_callback.subscribe(handoff_.bind<>([this] { BannerShowCallBack(); }));
    hideHandler_ = bannerOptions->hide_callback.subscribe(handoff_.bind<>([this] { BannerHideCallBack(); }));
    clickHandler_ = bannerOptions->click_callback.subscribe(handoff_.bind<>([this] { BannerClickCallBack(); }));
    Advertisement::Banner::show(placementID, bannerOptions);
}

void OrvixBanner::HideAd() {
    hidden_ = true;
    // A banner that has not loaded yet has no show options to clean up; the hide still applies.
    if (bannerLoadOptions) bannerLoadOptions->error_callback.unsubscribe(errorHandler_);
    if (bannerOptions) {
        // The handlers come off before the hide call below, so this hide is not meant to reach
        // BannerHideCallBack.
        bannerOptions->show_callback.unsubscribe(showHandler_);
        bannerOptions->hide_callback.unsubscribe(hideHandler_);
        bannerOptions->click_callback.unsubscribe(clickHandler_);
    }
    Advertisement::Banner::hide(true);
}

void OrvixBanner::BannerShowCallBack() { Logs::ShowLog("Showing Orvix Ads Banner", LogType::Info); }

void OrvixBanner::BannerHideCallBack() { Logs::ShowLog("Hiding Orvix Ads Banner", LogType::Info); }

void OrvixBanner::BannerClickCallBack() { Logs::ShowLog("Orvix Ads Banner Clicked", LogType::Info); }

void OrvixBanner::BannerLoadErrorCallBack(const std::string& message) {
    Logs::ShowLog("Orvix Ads Banner Failed to load with error:" + message, LogType::Info);
}

// The std::any holds a std::string, so GetAdSizeAs works only with that type and throws
// std::bad_any_cast for others.
std::any OrvixBanner::GetAdSize(BannerSize) { return std::string(); }

std::any OrvixBanner::GetAdPosition(BannerPosition bannerPosition) {
    using sdk::orvix::BannerPosition;
    // The local using makes the short name BannerPosition mean the network's enum, which is why
    // the case labels spell out the mediation enum in full.
    switch (bannerPosition) {
        case Base::NetworkType::BannerPosition::Top_Center: return BannerPosition::top_center;
        case Base::NetworkType::BannerPosition::Top_Right: return BannerPosition::top_right;
        case Base::NetworkType::BannerPosition::Top_Left: return BannerPosition::top_left;
        case Base::NetworkType::BannerPosition::Bottom_Center: return BannerPosition::bottom_center;
        case Base::NetworkType::BannerPosition::Bottom_Right: return BannerPosition::bottom_right;
        case Base::NetworkType::BannerPosition::Bottom_Left: return BannerPosition::bottom_left;
    }
    // Reached only by a value outside the six cases, such as one cast from an integer.
    return BannerPosition::bottom_center;
}

}  // namespace Pelmora::Adpater::OrvixAds
