#pragma once
// The ad package around game components under test: stand-in networks that note what they are
// asked for, the package's process-wide registries emptied between tests, and the mediation
// service started in a world.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "ads/PelmoraAdsMediation.h"
#include "ads/base/AdapterClasses.h"
#include "ads/base/BannerBase.h"
#include "ads/base/InterstitialBase.h"
#include "platform/engine/ref.h"

namespace engine {
class World;
}

namespace support {

/// What the stand-in networks were asked for, oldest first: "show N" (interstitial), "banner N",
/// "hide N", where N is the number the stand-in was made with.
std::vector<std::string>& ad_journal();

/// An interstitial that is always loaded and notes each show.
class StandInInterstitial : public Pelmora::Base::InterstitialBase {
public:
    explicit StandInInterstitial(int number) : number_(number) {}
    void Initialize(const std::string&, const std::string&, Pelmora::Base::NetworkType::Consent) override {}
    void LoadAd() override {}
    void ShowAd() override;
    bool isAdLoaded() override { return true; }

private:
    int number_;
};

/// A banner that notes each load and hide.
class StandInBanner : public Pelmora::Base::BannerBase {
public:
    explicit StandInBanner(int number) : number_(number) {}
    void Initialize(const std::string&, const std::string&, Pelmora::Base::NetworkType::Consent) override {}
    void LoadAd(Pelmora::Base::NetworkType::BannerSize, Pelmora::Base::NetworkType::BannerPosition) override;
    void HideAd() override;
    std::any GetAdSize(Pelmora::Base::NetworkType::BannerSize s) override { return s; }
    std::any GetAdPosition(Pelmora::Base::NetworkType::BannerPosition p) override { return p; }

private:
    int number_;
};

/// Makes the adapter class `name` ("Pelmora.Adpater.Admob.AdmobBanner") create a T numbered `number`.
template <class T>
void add_stand_in(const std::string& name, int number) {
    Pelmora::Base::AdapterClasses::add(
        name, [number] { return std::static_pointer_cast<Pelmora::Base::AdNetworkAdapter>(std::make_shared<T>(number)); });
}

/// Empties the ad package's process-wide registries (adapter classes, network initialisation,
/// the rewarded events), so that nothing of one test reaches the next.
void reset_ad_package();

/// Adds the mediation service to `world` on an object "Ads", runs the frame in which it starts
/// and initialises it; the caller checks IsInitialized().
engine::Ref<Pelmora::PelmoraAdsMediation> start_ad_service(engine::World& world);

}  // namespace support
