/*
 * Forwards ad calls to the one live service object. The facade holds no state: a method wraps its
 * arguments in a lambda, and WithInstance runs that lambda on the service at once, or logs and
 * skips it. The two Add methods also carry a handler id back out of the lambda. Service() alone
 * reads Instance directly.
 */
#include "ads/Ads.h"

#include <utility>

#include "ads/PelmoraAdsMediation.h"

namespace Pelmora {

// Every call goes through WithInstance, so the absent service has one error text everywhere.

void AdsFacade::Initialize() const {
    PelmoraAdsMediation::WithInstance([](PelmoraAdsMediation& s) { s.Initialize(); });
}

void AdsFacade::GrantConsent() const {
    PelmoraAdsMediation::WithInstance([](PelmoraAdsMediation& s) { s.GrantConsent(); });
}

void AdsFacade::RevokeConsent() const {
    PelmoraAdsMediation::WithInstance([](PelmoraAdsMediation& s) { s.RevokeConsent(); });
}

void AdsFacade::LoadAds() const {
    PelmoraAdsMediation::WithInstance([](PelmoraAdsMediation& s) { s.LoadAds(); });
}

void AdsFacade::ShowInterstitialAd(int sceneId) const {
    PelmoraAdsMediation::WithInstance([sceneId](PelmoraAdsMediation& s) { s.ShowInterstitialAd(sceneId); });
}

void AdsFacade::ShowRewardedAd(int sceneId) const {
    PelmoraAdsMediation::WithInstance([sceneId](PelmoraAdsMediation& s) { s.ShowRewardedAd(sceneId); });
}

void AdsFacade::ShowBanner(int sceneId) const {
    PelmoraAdsMediation::WithInstance([sceneId](PelmoraAdsMediation& s) { s.ShowBanner(sceneId); });
}

void AdsFacade::HideBanner() const {
    PelmoraAdsMediation::WithInstance([](PelmoraAdsMediation& s) { s.HideBanner(); });
}

void AdsFacade::ShowNativeAd(int sceneId, engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon,
                             engine::Ref<engine::RawImage> adChoices, engine::Ref<engine::Text> adHeadline,
                             engine::Ref<engine::Text> adCallToAction) const {
    // Capturing by reference and moving out of the parameters works because WithInstance runs the
    // lambda before it returns, and at most once; a deferred call would find dead references.
    PelmoraAdsMediation::WithInstance([&](PelmoraAdsMediation& s) {
        s.ShowNativeAd(sceneId, std::move(registerObject), std::move(adIcon), std::move(adChoices), std::move(adHeadline),
                       std::move(adCallToAction));
    });
}

void AdsFacade::HideNativeAd() const {
    PelmoraAdsMediation::WithInstance([](PelmoraAdsMediation& s) { s.HideNativeAd(); });
}

void AdsFacade::ShowIconAd(engine::Ref<engine::GameObject> icon, int sceneId) const {
    PelmoraAdsMediation::WithInstance([&](PelmoraAdsMediation& s) { s.ShowIconAd(std::move(icon), sceneId); });
}

void AdsFacade::HideIconAd(engine::Ref<engine::GameObject> icon) const {
    PelmoraAdsMediation::WithInstance([&](PelmoraAdsMediation& s) { s.HideIconAd(std::move(icon)); });
}

int AdsFacade::AddRewardedAdLoaded(std::function<void()> handler) const {
    // Stays 0 when no service is live, since the lambda that would overwrite it never runs. The
    // handler is then dropped, so a caller must add it again once a service exists.
    int id = 0;
    PelmoraAdsMediation::WithInstance([&](PelmoraAdsMediation& s) { id = s.OnRewardedAdLoaded.add(std::move(handler)); });
    return id;
}

int AdsFacade::AddRewardedAdCompleted(std::function<void()> handler) const {
    int id = 0;
    PelmoraAdsMediation::WithInstance([&](PelmoraAdsMediation& s) { id = s.OnRewardedAdCompleted.add(std::move(handler)); });
    return id;
}

// Bypasses WithInstance so that a null result logs nothing. The pointer is good for immediate use;
// holding it across scene loads would defeat the lookup at each call.
PelmoraAdsMediation* AdsFacade::Service() const { return PelmoraAdsMediation::Instance.get(); }

}  // namespace Pelmora
