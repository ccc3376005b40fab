/*
 * Drives the ad service by hand from one screen. Most methods forward one call to the service,
 * with SequenceID choosing the record, while the icon and native panels are shown by activating
 * their objects. start adds two rewarded handlers that switch rewardedButton on when an ad is
 * ready and off once it has been watched; on_destroy takes them out again.
 */
#include "ads/Test.h"

#include "ads/PelmoraAdsMediation.h"
#include "platform/engine/log.h"

namespace {

using Pelmora::PelmoraAdsMediation;

// Drops the result of WithInstance: without a service, the logged error is the only sign.
void with_service(const std::function<void(PelmoraAdsMediation&)>& fn) { PelmoraAdsMediation::WithInstance(fn); }

}  // namespace

void Test::start() {
    // Hidden until the loaded event arrives, so the button is not offered before an ad is reported
    // ready.
    rewardedButton->set_active(false);
    engine::Ref<Test> self = ref_as<Test>();
    with_service([&](PelmoraAdsMediation& service) {
        // The outer lambda runs at once and may use references, but this handler is stored in the
        // service, so it captures a Ref by value and checks it on each call. The id stays for
        // on_destroy.
        completedHandler_ = service.OnRewardedAdCompleted.add([self] {
            if (Test* t = self.get()) t->OnRewardedCompleted();
        });
        loadedHandler_ = service.OnRewardedAdLoaded.add([self] {
            if (Test* t = self.get()) t->OnRewardedAdLoaded();
        });
    });
    HideIconAd();
    HideNativeAd();
}

void Test::on_destroy() {
    // The service outlives this screen; its lists must not keep handlers of a gone screen.
    if (PelmoraAdsMediation* service = PelmoraAdsMediation::Instance.get()) {
        // An id of 0 means that start found no service and added nothing.
        if (completedHandler_) service->OnRewardedAdCompleted.remove(completedHandler_);
        if (loadedHandler_) service->OnRewardedAdLoaded.remove(loadedHandler_);
    }
    completedHandler_ = loadedHandler_ = 0;
}

void Test::GrantConsent() {
    with_service([](PelmoraAdsMediation& s) { s.GrantConsent(); });
}

void Test::RevokeConsent() {
    with_service([](PelmoraAdsMediation& s) { s.RevokeConsent(); });
}

// Needed when the configuration does not initialise on its own; a repeat ends as soon as the
// registry turns out to be filled.
void Test::InitializePelmora() {
    with_service([](PelmoraAdsMediation& s) { s.Initialize(); });
}

void Test::LoadAds() {
    with_service([](PelmoraAdsMediation& s) { s.LoadAds(); });
}

void Test::ShowAds() {
    with_service([this](PelmoraAdsMediation& s) { s.ShowInterstitialAd(SequenceID); });
}

void Test::ShowRewardedAds() {
    with_service([this](PelmoraAdsMediation& s) { s.ShowRewardedAd(SequenceID); });
}

void Test::ShowBanner() {
    with_service([this](PelmoraAdsMediation& s) { s.ShowBanner(SequenceID); });
}

void Test::HideBanner() {
    with_service([](PelmoraAdsMediation& s) { s.HideBanner(); });
}

// Only switches the object. If it carries an IconAd component, becoming enabled is what asks the
// service for the icon.
void Test::ShowIconAd() { iconAd->set_active(true); }

void Test::HideIconAd() { iconAd->set_active(false); }

void Test::ShowNativeAd() { nativeAd->set_active(true); }

void Test::HideNativeAd() { nativeAd->set_active(false); }

// Clears what the previous record had on screen and preloads again. The index is not checked here;
// Guard refuses a bad one at the next show call.
void Test::UpdateSequenceID(int index) {
    SequenceID = index;
    HideBanner();
    LoadAds();
    HideIconAd();
    HideNativeAd();
}

void Test::OnRewardedAdLoaded() { rewardedButton->set_active(true); }

// Hides the button until another ad is reported loaded. The reward itself is only a log line here.
void Test::OnRewardedCompleted() {
    rewardedButton->set_active(false);
    engine::log().debug("ads", "<color=green>Rewarded Completed Give Reward to user</color>");
}

void Test::reflect(engine::TypeInfo<Test>& t) {
    t.field("rewardedButton", &Test::rewardedButton)
        .field("iconAd", &Test::iconAd)
        .field("nativeAd", &Test::nativeAd)
        .field("SequenceID", &Test::SequenceID)
        .method("GrantConsent", &Test::GrantConsent)
        .method("RevokeConsent", &Test::RevokeConsent)
        .method("InitializePelmora", &Test::InitializePelmora)
        .method("LoadAds", &Test::LoadAds)
        .method("ShowAds", &Test::ShowAds)
        .method("ShowRewardedAds", &Test::ShowRewardedAds)
        .method("ShowBanner", &Test::ShowBanner)
        .method("ShowIconAd", &Test::ShowIconAd)
        .method("ShowNativeAd", &Test::ShowNativeAd)
        .method("UpdateSequenceID", &Test::UpdateSequenceID)
        .method("HideBanner", &Test::HideBanner)
        .method("HideIconAd", &Test::HideIconAd)
        .method("HideNativeAd", &Test::HideNativeAd);
}
