/*
 * Declares the native-ad adapter, which keeps the caller's widgets between a request and the
 * arrival of its ad, along with the ad last drawn and whether the panel has been hidden meanwhile.
 */
#pragma once
// AdMob native ads (ad type 30), drawn into the widgets of the screen's native-ad panel.

#include <memory>
#include <optional>
#include <string>

#include "ads/adpater/Handoff.h"
#include "ads/base/NativeBase.h"
#include "platform/sdk/admob/ad_loader.h"
#include "platform/sdk/admob/unified_native_ad.h"

namespace Pelmora::Adpater::Admob {

class AdmobNativeAd : public Base::NativeBase {
public:
    void Initialize(const std::string& id, const std::string& appId, Base::NetworkType::Consent consent) override;
    void LoadAd(engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon,
                engine::Ref<engine::RawImage> adChoices, engine::Ref<engine::Text> adHeadline,
                engine::Ref<engine::Text> adCallToAction) override;
    void HideAd() override;

    // Null until an ad has been drawn; shared ownership lets it outlast the loaded event that
    // delivered it.
    std::shared_ptr<sdk::admob::UnifiedNativeAd> nativeAd;
    // Handles into a scene that may unload before the ad arrives, so they are tested before being
    // filled.
    engine::Ref<engine::RawImage> adIcon, adChoices;
    engine::Ref<engine::Text> adHeadline, adCallToAction;
    // Empty until Initialize, because building a loader takes the unit id.
    std::optional<sdk::admob::AdLoader> adLoader;
    engine::Ref<engine::GameObject> registerObject;
    Base::NetworkType::Consent Adconsent = Base::NetworkType::Consent::Default;

private:
    [[nodiscard]] sdk::admob::AdRequest SetConsent(Base::NetworkType::Consent consent) const;
    void AdmobNativeAdLoaded(const std::shared_ptr<sdk::admob::UnifiedNativeAd>& ad);
    void AdmobNativeAdFailed(const std::string& message);
    void AdmobNativeAdClicked();
    void AdmobNativeAdImpression();

    bool hidden_ = false;  // hidden since the last load request: a late fill shows nothing
    Handoff handoff_;
};

}  // namespace Pelmora::Adpater::Admob
