/*
 * Drives one interstitial through the events of its Audience Network ad object. Initialize builds
 * that object and attaches the handlers but requests nothing, so the first LoadAd must come from
 * the caller. From then on a load sets the ready flag, a failure schedules another LoadAd, and a
 * close clears the flag and loads again.
 */
#include "ads/adpater/audiencenetwork/AudienceNetworkInterstitial.h"

#include "ads/adpater/audiencenetwork/AudienceNetworkSdk.h"
#include "ads/logger/Logs.h"

namespace Pelmora::Adpater::AudienceNetwork {

using Logger::Logs;
using Logger::LogType;

void AudienceNetworkInterstitial::Initialize(const std::string& id, const std::string&, Base::NetworkType::Consent) {
    InitializeSdkIfNeeded();
    interstitialAd = std::make_unique<sdk::audiencenetwork::InterstitialAd>(id);
    RegisterWithService(*interstitialAd);
    interstitialAd->did_load().set(handoff_.bind<>([this] {
        Logs::ShowLog("Interstitial ad loaded.", LogType::Info);
        _isAdLoaded = true;
        // Clears the retry state on every success, so that earlier failures do not count towards
        // the next one.
        retry.reset();
    }));
    interstitialAd->did_fail_with_error().set(handoff_.bind<std::string>([this](const std::string& error) {
        retry.schedule(handoff_, [this] { LoadAd(); });
        Logs::ShowLog("Interstitial ad failed to load with error:" + error, LogType::Info);
    }));
    interstitialAd->will_log_impression().set(handoff_.bind<>([] { Logs::ShowLog("Interstitial ad logged impression.", LogType::Info); }));
    interstitialAd->did_click().set(handoff_.bind<>([] { Logs::ShowLog("Interstitial ad clicked.", LogType::Info); }));
    interstitialAd->did_close().set(handoff_.bind<>([this] {
        Logs::ShowLog("Interstitial ad did close.", LogType::Info);
        // Cleared before the reload, so ShowAd does nothing until did_load arrives for the next
        // ad.
        _isAdLoaded = false;
        LoadAd();
    }));
}

void AudienceNetworkInterstitial::LoadAd() {
    // Before Initialize there is no ad object, and the request is silently dropped.
    if (interstitialAd) interstitialAd->load_ad();
}

bool AudienceNetworkInterstitial::isAdLoaded() { return _isAdLoaded; }

void AudienceNetworkInterstitial::ShowAd() {
    if (isAdLoaded() && interstitialAd) interstitialAd->show();
}

}  // namespace Pelmora::Adpater::AudienceNetwork
