/*
 * Fetches AdMob native ads and draws them into widgets supplied by the caller. LoadAd stores the
 * widgets and sends the request; when the ad arrives on the main loop, its icon, logo and texts
 * are copied into them, the objects are registered with the ad, and the panel is switched on.
 * HideAd switches the panel off and also keeps an ad still on its way from appearing.
 */
#include "ads/adpater/admob/AdmobNativeAd.h"

#include "ads/adpater/admob/AdmobConsent.h"
#include "ads/logger/Logs.h"
#include "platform/sdk/admob/mobile_ads.h"

namespace Pelmora::Adpater::Admob {

using Logger::Logs;
using Logger::LogType;
using sdk::admob::UnifiedNativeAd;

void AdmobNativeAd::Initialize(const std::string& id, const std::string&, Base::NetworkType::Consent consent) {
    sdk::admob::MobileAds::initialize(handoff_.bind<>([] {}));
    Adconsent = consent;
    // The loader is built for one unit id and its handlers are attached once, so they serve each
    // later LoadAd. A second Initialize replaces the loader together with its subscriptions.
    adLoader.emplace(sdk::admob::AdLoader::Builder(id).for_unified_native_ad().build());
    adLoader->on_unified_native_ad_loaded().subscribe(
        handoff_.bind<std::shared_ptr<UnifiedNativeAd>>([this](const std::shared_ptr<UnifiedNativeAd>& ad) { AdmobNativeAdLoaded(ad); }));
    adLoader->on_ad_failed_to_load().subscribe(handoff_.bind<std::string>([this](const std::string& m) { AdmobNativeAdFailed(m); }));
    adLoader->on_native_ad_clicked().subscribe(handoff_.bind<>([this] { AdmobNativeAdClicked(); }));
    adLoader->on_native_ad_impression().subscribe(handoff_.bind<>([this] { AdmobNativeAdImpression(); }));
}

void AdmobNativeAd::LoadAd(engine::Ref<engine::GameObject> registerObject_, engine::Ref<engine::RawImage> adIcon_,
                           engine::Ref<engine::RawImage> adChoices_, engine::Ref<engine::Text> adHeadline_,
                           engine::Ref<engine::Text> adCallToAction_) {
    // The ad arrives after this call has returned, so the widgets are kept; an arriving ad is
    // drawn into those of the latest LoadAd.
    registerObject = std::move(registerObject_);
    adIcon = std::move(adIcon_);
    adChoices = std::move(adChoices_);
    adHeadline = std::move(adHeadline_);
    adCallToAction = std::move(adCallToAction_);
    hidden_ = false;
    // Before Initialize there is no loader: the widgets are kept but no request goes out.
    if (adLoader) adLoader->load_ad(SetConsent(Adconsent));
    Logs::ShowLog("Loading Admob Native Ad", LogType::Info);
}

void AdmobNativeAd::HideAd() {
    // Set even when there is no panel to switch off, so that AdmobNativeAdLoaded turns away an ad
    // requested earlier.
    hidden_ = true;
    if (registerObject) registerObject->set_active(false);
    Logs::ShowLog("Hiding Admob Native Ad", LogType::Info);
}

sdk::admob::AdRequest AdmobNativeAd::SetConsent(Base::NetworkType::Consent consent) const { return RequestFor(consent); }

void AdmobNativeAd::AdmobNativeAdLoaded(const std::shared_ptr<UnifiedNativeAd>& ad) {
    Logs::ShowLog("Admob Native Ad Loaded", LogType::Info);
    if (hidden_) return;
    // The panel's scene may have gone since the request: its widgets are then dead handles.
    if (!registerObject || !adIcon || !adChoices || !adHeadline || !adCallToAction) {
        Logs::ShowLog("Admob Native Ad dropped: its panel is gone", LogType::Info);
        return;
    }
    // The member holds a share of the ad after this handler returns, and gives up its share of the
    // previous one.
    nativeAd = ad;
    const auto icon = nativeAd->get_icon_texture();
    const auto choices = nativeAd->get_ad_choices_logo_texture();
    const auto headline = nativeAd->get_headline_text();
    const auto callToAction = nativeAd->get_call_to_action_text();
    adIcon->texture = icon;
    adChoices->texture = choices;
    adHeadline->text = headline;
    adCallToAction->text = callToAction;
    // Registration tells the SDK which object shows which asset, so each widget has to be paired
    // with the asset written to it above.
    nativeAd->register_icon_image_game_object(adIcon->game_object());
    nativeAd->register_ad_choices_logo_game_object(adChoices->game_object());
    nativeAd->register_headline_text_game_object(adHeadline->game_object());
    nativeAd->register_call_to_action_game_object(adCallToAction->game_object());
    // Comes after the filling, so a panel that was off appears with its content already in place.
    registerObject->set_active(true);
    Logs::ShowLog("Showing Admob Native Ad", LogType::Info);
}

// The panel is not touched, so it stays as it was before the request.
void AdmobNativeAd::AdmobNativeAdFailed(const std::string&) { Logs::ShowLog("Admob Native Ad Failed to Load", LogType::Info); }

void AdmobNativeAd::AdmobNativeAdClicked() { Logs::ShowLog("Admob Native Ad clicked", LogType::Info); }

void AdmobNativeAd::AdmobNativeAdImpression() { Logs::ShowLog("Admob Native Ad Impression", LogType::Info); }

}  // namespace Pelmora::Adpater::Admob
