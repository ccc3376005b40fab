#pragma once
// The game's way to the ad service: `Pelmora::Ads().ShowBanner(1)` in place of
// `PelmoraAdsMediation::Instance->ShowBanner(1)`. A scene started on its own (or a test) may have
// no service object; then every call logs one error and does nothing instead of dereferencing.

#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui.h"

namespace Pelmora {

class PelmoraAdsMediation;

/// Looks the service up at each call, so it may be kept while services come and go.
class AdsFacade {
public:
    void Initialize() const;
    void GrantConsent() const;
    void RevokeConsent() const;
    void LoadAds() const;
    void ShowInterstitialAd(int sceneId) const;
    void ShowRewardedAd(int sceneId) const;
    void ShowBanner(int sceneId) const;
    void HideBanner() const;
    void ShowNativeAd(int sceneId, engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon,
                      engine::Ref<engine::RawImage> adChoices, engine::Ref<engine::Text> adHeadline,
                      engine::Ref<engine::Text> adCallToAction) const;
    void HideNativeAd() const;
    void ShowIconAd(engine::Ref<engine::GameObject> icon, int sceneId) const;
    void HideIconAd(engine::Ref<engine::GameObject> icon) const;
    /// Adds a handler to the service's rewarded lists; the id removes it there. 0 when nothing
    /// was added.
    int AddRewardedAdLoaded(std::function<void()> handler) const;
    int AddRewardedAdCompleted(std::function<void()> handler) const;

    /// The live service or null, without an error line: for callers that decide by themselves.
    [[nodiscard]] PelmoraAdsMediation* Service() const;
};

[[nodiscard]] inline AdsFacade Ads() { return {}; }

}  // namespace Pelmora
