#include "support/ad_stand_ins.h"

#include "ads/base/NetworkInitialization.h"
#include "ads/base/RewardedBase.h"
#include "platform/engine/world.h"

namespace support {

std::vector<std::string>& ad_journal() {
    static std::vector<std::string> journal;
    return journal;
}

void StandInInterstitial::ShowAd() { ad_journal().push_back("show " + std::to_string(number_)); }

void StandInBanner::LoadAd(Pelmora::Base::NetworkType::BannerSize, Pelmora::Base::NetworkType::BannerPosition) {
    ad_journal().push_back("banner " + std::to_string(number_));
}

void StandInBanner::HideAd() { ad_journal().push_back("hide " + std::to_string(number_)); }

void reset_ad_package() {
    Pelmora::Base::AdapterClasses::clear();
    Pelmora::Base::NetworkInitialization::clear();
    Pelmora::Base::RewardedBase::OnAdLoaded.clear();
    Pelmora::Base::RewardedBase::OnAdCompleted.clear();
}

engine::Ref<Pelmora::PelmoraAdsMediation> start_ad_service(engine::World& world) {
    auto service = world.create_object("Ads")->add_component<Pelmora::PelmoraAdsMediation>();
    world.step(1.0f / 60);
    service->Initialize();
    return service;
}

}  // namespace support
