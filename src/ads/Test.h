#pragma once
// The ad package's test screen: buttons for every service operation on a chosen screen number,
// and a rewarded-video button shown while a rewarded ad is ready.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

class Test : public engine::Component {
public:
    engine::Ref<engine::GameObject> rewardedButton;
    /// Carries an IconAd.
    engine::Ref<engine::GameObject> iconAd;
    /// Carries a NativeAd.
    engine::Ref<engine::GameObject> nativeAd;
    int SequenceID = 0;

    void GrantConsent();
    void RevokeConsent();
    void InitializePelmora();
    void LoadAds();
    void ShowAds();
    void ShowRewardedAds();
    void ShowBanner();
    void ShowIconAd();
    void ShowNativeAd();
    void UpdateSequenceID(int index);

    void start() override;
    void on_destroy() override;
    static void reflect(engine::TypeInfo<Test>& t);

private:
    void OnRewardedAdLoaded();
    void OnRewardedCompleted();
    void HideBanner();
    void HideIconAd();
    void HideNativeAd();

    int completedHandler_ = 0;
    int loadedHandler_ = 0;
};
