#include "ads_fixture.h"

#include "ads/base/AdapterClasses.h"
#include "ads/base/NetworkInitialization.h"
#include "ads/base/RewardedBase.h"
#include "ads/register_types.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "support/ad_stand_ins.h"

namespace adtest {

std::shared_ptr<AdSequence> two_records() {
    auto c = std::make_shared<AdSequence>();
    c->Init = NT::InitializiationType::OnDemad;
    c->logType = NT::LogLevel::Full;
    c->_icon = engine::Sprite{"house_icon"};
    c->_url = "https://pelmora.example/house";
    c->adIds.orvixAdsIds.AppId = "1234567";
    c->adIds.audienceNetworkIds = {"1111222233334444_0000000000000001", "1111222233334444_0000000000000002",
                                   "1111222233334444_0000000000000003"};

    NT::SceneSequence menu;
    menu.sceneName = NT::SceneName::MainMenu;
    // The inner list is the sequence and the last value the fail-over. Interstitial and rewarded
    // differ in both, so a mix-up of the two formats shows.
    menu.interstitial = {{IT::Admob, IT::AudienceNetwork}, IT::Orvix};
    menu.rewarded = {{RT::Admob, RT::Orvix}, RT::AudienceNetwork};
    menu.banner.Enable = true;
    menu.banner.BannerSize = NT::BannerSize::SmartBanner;
    menu.banner.bannerPosition = NT::BannerPosition::Bottom_Right;
    menu.banner.sequence = {BT::AudienceNetwork, BT::Admob};
    menu.banner.failOver = BT::Orvix;
    menu.nativeAd._enable = true;
    menu.iconAd._enable = true;
    // The two sizes differ so that swapping them would show.
    menu.iconAd._size[0] = 64;
    menu.iconAd._size[1] = 32;

    NT::SceneSequence level;
    level.sceneName = NT::SceneName::Gameplay;
    // With empty sequences only the fail-over is left to serve the level.
    level.interstitial = {{}, IT::Orvix};
    level.rewarded = {{}, RT::Admob};
    level.banner.sequence = {};
    level.banner.failOver = BT::Admob;

    c->sequence = {menu, level};
    return c;
}

std::filesystem::path shipped_file() { return std::filesystem::path(TRAINSIM_ASSETS_DIR) / "resources" / "Ad Sequence.json"; }

std::vector<std::string> lines(std::optional<engine::LogLevel> level) {
    std::vector<std::string> out;
    for (const auto& l : engine::log().lines())
        if (l.category == "ads" && (!level || l.level == *level)) out.push_back(l.text);
    return out;
}

void AdsFixture::SetUp() {
    Pelmora::register_types();
    support::reset_ad_package();
    fakes::register_all();
    config = two_records();
    AdSequence::SetInstance(config);
    world = std::make_unique<engine::World>();
    engine::log().clear();
}

void AdsFixture::TearDown() {
    // The components go while the configuration they may still refer to is installed.
    world.reset();
    AdSequence::SetInstance(nullptr);
    support::reset_ad_package();
}

engine::Ref<Pelmora::PelmoraAdsMediation> AdsFixture::start_service(const std::string& name) {
    auto object = world->create_object(name);
    auto service = object->add_component<Pelmora::PelmoraAdsMediation>();
    world->step(1.0f / 60);
    return service;
}

void AdsFixture::load_scene(const std::string& name) {
    engine::SceneData data{name, name + ".json", nlohmann::json{{"objects", nlohmann::json::array()}}};
    ASSERT_TRUE(world->scenes().load_data(data));
}

engine::Ref<Pelmora::PelmoraAdsMediation> AdsFixture::ready_service() {
    auto service = start_service();
    service->Initialize();
    // Initialising writes "init" entries and log lines; dropping them lets a test compare only
    // what it causes itself. The created() list is kept.
    fakes::journal().clear();
    engine::log().clear();
    return service;
}

}  // namespace adtest
