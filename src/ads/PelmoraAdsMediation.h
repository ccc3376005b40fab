#pragma once
// The one object through which the game shows ads: initialises the configured networks,
// preloads on every scene load, and shows the first ready ad of a screen's sequence (else the
// fail-over's). Kept across scene loads; a second service object is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/base/BannerBase.h"
#include "ads/base/NativeBase.h"
#include "ads/base/RewardedBase.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace sdk {
class ShowHandle;
}

namespace Pelmora {

namespace SO {
class AdSequence;
}

class PelmoraAdsMediation : public engine::Component {
public:
    std::vector<std::int32_t> initializedInterstitialAds;
    std::vector<std::int32_t> initializedRewardedAds;
    std::vector<std::int32_t> initializedBannerAds;
    std::vector<std::int32_t> initializedNativeAds;
    /// The game's handlers for a rewarded video that has become ready.
    Base::RewardedBase::AdLoaded OnRewardedAdLoaded;
    /// The game's handlers for a rewarded video watched to its reward.
    Base::RewardedBase::AdCompleted OnRewardedAdCompleted;

    /// The live service; empty until the first service object starts.
    static inline engine::Ref<PelmoraAdsMediation> Instance;
    /// The player's consent answer as the game keeps it between starts, read by the first
    /// Initialize of each service object before any network is initialised; Default (or no
    /// function) keeps the configuration's consent.
    static inline std::function<Base::NetworkType::Consent(engine::World&)> StoredConsent;

    /// Runs `fn` on Instance; with no live service logs an error and does nothing. Game code calls
    /// the service through this.
    static bool WithInstance(const std::function<void(PelmoraAdsMediation&)>& fn);

    void Initialize();
    void GrantConsent();
    void RevokeConsent();
    void LoadAds();
    void ShowInterstitialAd(int sceneId);
    void ShowRewardedAd(int sceneId);
    void ShowBanner(int sceneId);
    void HideBanner();
    void ShowNativeAd(int sceneId, engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon,
                      engine::Ref<engine::RawImage> adChoices, engine::Ref<engine::Text> adHeadline,
                      engine::Ref<engine::Text> adCallToAction);
    void HideNativeAd();
    /// `_icon` carries an Image; it becomes the house-ad button.
    void ShowIconAd(engine::Ref<engine::GameObject> _icon, int sceneId);
    void HideIconAd(engine::Ref<engine::GameObject> _icon);

    [[nodiscard]] int SceneId() const { return sceneId; }
    [[nodiscard]] bool ShowingBanner() const { return isShowingBanner; }
    [[nodiscard]] bool IsInitialized() const { return isInitialized; }

    void awake() override;
    void on_destroy() override;
    static void reflect(engine::TypeInfo<PelmoraAdsMediation>& t);

private:
    void DefaultConsent();
    /// Grants or revokes as StoredConsent answers.
    void ApplyStoredConsent();
    /// False when the registry was already filled (a repeated initialisation).
    bool InitPelmora();
    void InitializeAds(const std::function<void()>& onComplete);
    void OnSceneLoaded(const std::string& scene);
    void OnAdLoaded();
    void OnAdCompleted();
    /// The checks every show operation starts with (ads hidden, not initialised, scene id out of
    /// range, the last two logged): the configuration when the call may go on, else null.
    SO::AdSequence* Guard(int id);
    /// The interstitial and rewarded show: after the checks, the first ready network of the
    /// screen's sequence for the format that `settings_of` picks from the record, else the fail-over.
    template <class Adapter, class Settings>
    void ShowFirstReady(int id, Settings settings_of);

    int sceneId = 0;
    bool isInitialized = false;
    std::shared_ptr<Base::BannerBase> bannerAdNetwork;
    bool bannerUp = false;  ///< bannerAdNetwork was asked to show and not to hide since
    bool isShowingBanner = false;
    std::shared_ptr<Base::NativeBase> nativeAdNetwork;

    int loadedHandler_ = 0;
    int completedHandler_ = 0;
    std::shared_ptr<std::function<void()>> iconClick_;      // shared by every icon object
    std::vector<engine::Ref<engine::Button>> iconButtons_;  // buttons that already carry it
    /// The icon objects up, each on the ad screen so that it is labelled as a test ad like the
    /// networks' ads; taken off when the icon hides or its object is gone.
    void PutIconOnScreen(const engine::Ref<engine::GameObject>& icon, const std::string& link);
    void TakeIconOffScreen(const engine::GameObject* icon);
    std::vector<std::pair<engine::Ref<engine::GameObject>, std::shared_ptr<sdk::ShowHandle>>> iconsOnScreen_;
};

}  // namespace Pelmora
