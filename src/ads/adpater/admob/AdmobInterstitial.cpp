/*
 * Takes an AdMob interstitial through request, display and replacement. LoadAd asks for an ad, the
 * loaded handler raises a flag, and ShowAd does nothing unless that flag is up. Opening the ad
 * lowers the flag; closing it destroys the SDK object and builds another, which holds no ad until
 * LoadAd is called again.
 */
#include "ads/adpater/admob/AdmobInterstitial.h"

#include "ads/adpater/admob/AdmobConsent.h"
#include "ads/logger/Logs.h"
#include "platform/sdk/admob/mobile_ads.h"

namespace Pelmora::Adpater::Admob {

using Logger::Logs;
using Logger::LogType;

void AdmobInterstitial::Initialize(const std::string& id, const std::string&, Base::NetworkType::Consent consent) {
    sdk::admob::MobileAds::initialize(handoff_.bind<>([] {}));
    // Must be set before CreateInterstitial, which reads it now and again after an ad closes.
    unitId_ = id;
    CreateInterstitial();
    Adconsent = consent;
}

void AdmobInterstitial::CreateInterstitial() {
    interstitial = std::make_unique<sdk::admob::InterstitialAd>(unitId_);
    // No tokens are kept, because the subscriptions belong to this SDK object and its replacement
    // gets its own set.
    interstitial->on_ad_loaded().subscribe(handoff_.bind<>([this] { HandleOnAdLoaded(); }));
    interstitial->on_ad_failed_to_load().subscribe(handoff_.bind<std::string>([this](const std::string& m) { HandleOnAdFailedToLoad(m); }));
    interstitial->on_ad_opening().subscribe(handoff_.bind<>([this] { HandleOnAdOpened(); }));
    interstitial->on_ad_closed().subscribe(handoff_.bind<>([this] { HandleOnAdClosed(); }));
    interstitial->on_ad_leaving_application().subscribe(handoff_.bind<>([this] { HandleOnAdLeavingApplication(); }));
}

sdk::admob::AdRequest AdmobInterstitial::SetConsent(Base::NetworkType::Consent consent) const { return RequestFor(consent); }

void AdmobInterstitial::LoadAd() {
    // Consent is read per request, which is why Initialize may store it after building the object.
    if (interstitial) interstitial->load_ad(SetConsent(Adconsent));
}

bool AdmobInterstitial::isAdLoaded() { return _isAdLoaded; }

void AdmobInterstitial::ShowAd() {
    if (isAdLoaded() && interstitial) interstitial->show();
}

void AdmobInterstitial::HandleOnAdLoaded() {
    _isAdLoaded = true;
    Logs::ShowLog("Admob Interstitial Ad Loaded", LogType::Info);
}

// Nothing is retried here; another attempt takes a new LoadAd call.
void AdmobInterstitial::HandleOnAdFailedToLoad(const std::string&) { Logs::ShowLog("Admob Interstitial Ad fail to load", LogType::Info); }

void AdmobInterstitial::HandleOnAdOpened() {
    // Showing uses the ad up, so isAdLoaded answers false until a later load succeeds.
    _isAdLoaded = false;
    Logs::ShowLog("Admob Interstitial Ad Shown", LogType::Info);
}

void AdmobInterstitial::HandleOnAdClosed() {
    interstitial->destroy();
    Logs::ShowLog("Admob Interstitial Ad Closed", LogType::Info);
    // An SDK interstitial serves one ad; later loads need a fresh one for the same unit.
    CreateInterstitial();
}

void AdmobInterstitial::HandleOnAdLeavingApplication() { Logs::ShowLog("User leaving application", LogType::Info); }

}  // namespace Pelmora::Adpater::Admob
