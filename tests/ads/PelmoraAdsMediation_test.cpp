/*
 * Runs the mediation service against fake adapters that write each request to a journal, such as
 * "ready? 0", "show 2" or "load 1". Adapter numbers give the format: 0 to 2 interstitial, 10 to 12
 * rewarded, 20 to 22 banner and 30 native. A test adjusts the configuration first, then takes a
 * service that has merely started, or one already initialised through ready_service, because
 * consent and sequences have to be in place by then. The show calls take a record number, which
 * selects that screen's sequence and fail-over and is kept as SceneId. Results are read from the
 * journal, the log and the state of the game objects.
 */
#include <gtest/gtest.h>

#include <set>

#include "ads/base/NetworkInitialization.h"
#include "ads/base/RewardedBase.h"
#include "ads_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/ui.h"
#include "platform/sdk/screen.h"
#include "support/log_lines.h"

namespace {

using namespace adtest;
using Pelmora::PelmoraAdsMediation;
using Pelmora::Base::RewardedBase;
using Journal = std::vector<std::string>;

// Compared with whole log lines, so the text must match the service's message letter for letter.
constexpr const char* notInitialized = "Pelmora is not Initialize. Call Initialize Method first";

class Service : public AdsFixture {};

TEST_F(Service, AutoStartInitialisesTheShippedConfigurationOnceInOrder) {
    // The shipped file is loaded but three settings are replaced: automatic start, full logging so
    // that each step leaves a line, and Granted, which an automatic start is expected to reset to
    // Default. The result must be installed before the service starts.
    auto shipped = AdSequence::LoadFile(shipped_file());
    shipped->Init = NT::InitializiationType::Auto;
    shipped->logType = NT::LogLevel::Full;
    shipped->consent = NT::Consent::Granted;
    AdSequence::SetInstance(shipped);

    auto service = start_service();
    // Thirteen lines in a fixed order: consent first, so that adapters receive the reset value,
    // then three interstitial, three rewarded and three banner adapters, with the closing lines
    // after them. The native adapter is initialised without a line of its own.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Consent Default",
                           "InitializeAdNetworks Initialized",
                           "Admob Interstitial Initialized",
                           "AudienceNetwork Interstitial Initialized",
                           "Orvix Interstitial Initialized",
                           "Admob Rewarded Initialized",
                           "Orvix Rewarded Initialized",
                           "AudienceNetwork Rewarded Initialized",
                           "Admob Banner Initialized",
                           "AudienceNetwork Banner Initialized",
                           "Orvix Banner Initialized",
                           "InitializeAds Initialized",
                           "Pelmora Initialized",
                       }));
    EXPECT_TRUE(service->IsInitialized());
    // The lists keep the order of initialisation, not numeric order: 0, 2, 1 matches Admob,
    // AudienceNetwork, Orvix in the log above. LoadAds later walks the lists in this same order.
    EXPECT_EQ(service->initializedInterstitialAds, (std::vector<std::int32_t>{0, 2, 1}));
    EXPECT_EQ(service->initializedRewardedAds, (std::vector<std::int32_t>{10, 11, 12}));
    EXPECT_EQ(service->initializedBannerAds, (std::vector<std::int32_t>{20, 22, 21}));
    EXPECT_EQ(service->initializedNativeAds, std::vector<std::int32_t>{30});
    for (int number : {0, 1, 2, 10, 11, 12, 20, 21, 22, 30}) {
        EXPECT_EQ(fakes::state(number)->initializations, 1) << number;
        EXPECT_EQ(fakes::state(number)->consent, NT::Consent::Default) << number;
    }
    EXPECT_EQ(PelmoraAdsMediation::Instance, service);
    // The service object must outlive scene changes, since it goes on loading ads for each new
    // scene.
    EXPECT_TRUE(world->is_kept(service->game_object()));
}

// Covers three ways to initialise twice: a second service object, a direct second call, and a
// scene load afterwards. In each case the adapters must stay at one initialisation and the first
// service must remain the instance.
TEST_F(Service, ASecondServiceIsDestroyedAndARepeatedInitializeChangesNothing) {
    config->Init = NT::InitializiationType::Auto;
    auto first = start_service();
    engine::log().clear();

    auto second = start_service("Ads 2");
    EXPECT_FALSE(second);  // removed at the end of the frame
    EXPECT_FALSE(world->find_path("Ads 2"));
    EXPECT_EQ(PelmoraAdsMediation::Instance, first);
    // The second object gets as far as setting the default consent before it finds that a service
    // already runs, hence two lines rather than one.
    EXPECT_EQ(lines(), (std::vector<std::string>{"Consent Default", "Pelmora is already initialized"}));

    // The intro's own Initialize then LoadAds: the error, and the caller goes on.
    engine::log().clear();
    fakes::journal().clear();
    first->Initialize();
    first->LoadAds();
    EXPECT_EQ(lines(), std::vector<std::string>{"Pelmora is already initialized"});
    for (int number : {0, 2, 10, 22, 30}) EXPECT_EQ(fakes::state(number)->initializations, 1) << number;
    // Loading covers the interstitial list and then the rewarded list. Banners and native ads do
    // not appear because they are requested when shown.
    EXPECT_EQ(fakes::journal(), (Journal{"load 0", "load 2", "load 1", "load 10", "load 11", "load 12"}));

    // One scene-loaded registration: each adapter loads once per scene, and the service survives.
    fakes::journal().clear();
    load_scene();
    EXPECT_EQ(fakes::journal(), (Journal{"load 0", "load 2", "load 1", "load 10", "load 11", "load 12"}));
    EXPECT_TRUE(first);
    // A single subscription on the base event; a second one would pass each rewarded event on to
    // the game twice.
    EXPECT_EQ(RewardedBase::OnAdLoaded.size(), 1u);
}

TEST_F(Service, OnDemandWaitsAndHandsTheConsentSetBeforehand) {
    auto service = start_service();
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_TRUE(lines().empty());
    // On demand, adapters are not even created until Initialize is called, which leaves the game
    // time to settle the consent.
    EXPECT_EQ(fakes::created().size(), 0u);

    service->GrantConsent();
    service->RevokeConsent();
    EXPECT_EQ(config->consent, NT::Consent::Revoked);
    service->Initialize();
    // Adapters 0 and 21 stand for two formats. Both must hold Revoked, the last of the two values
    // set before Initialize.
    EXPECT_EQ(fakes::state(0)->consent, NT::Consent::Revoked);
    EXPECT_EQ(fakes::state(21)->consent, NT::Consent::Revoked);

    // Adapters keep what they received.
    service->GrantConsent();
    EXPECT_EQ(fakes::state(0)->consent, NT::Consent::Revoked);
    EXPECT_EQ(lines()[0], "Consent Granted");
    EXPECT_EQ(lines()[1], "Consent Revoked");
    EXPECT_EQ(lines().back(), "Consent Granted");
}

// The errors for a missing Initialize and for a bad scene number must appear even with logging set
// to None; the level governs only the progress lines. Both levels therefore run through the same
// calls.
TEST_F(Service, GuardMessagesWhateverTheLogLevel) {
    for (auto level : {NT::LogLevel::None, NT::LogLevel::Full}) {
        SCOPED_TRACE(static_cast<int>(level));
        // Each round needs a service that has not been initialised, so the state of the previous
        // round is dropped before the configuration is touched.
        restart();
        config->logType = level;
        auto service = start_service();
        auto icon = world->create_object("Icon");
        service->LoadAds();
        service->ShowInterstitialAd(0);
        service->ShowRewardedAd(0);
        service->ShowBanner(0);
        service->ShowNativeAd(0, {}, {}, {}, {}, {});
        service->ShowIconAd(icon, 0);
        // Six calls before Initialize give six identical errors, and the icon stays as it was.
        EXPECT_EQ(lines(), Journal(6, notInitialized));
        EXPECT_TRUE(icon->active_self());

        engine::log().clear();
        service->Initialize();
        // Full logging gives one line for each of the nine interstitial, rewarded and banner
        // adapters plus three for the stages around them. There is no consent line, since an
        // on-demand start does not reset it.
        EXPECT_EQ(lines().size(), level == NT::LogLevel::Full ? 12u : 0u);
        engine::log().clear();
        // Record 1 is valid and becomes the SceneId. The numbers 2, -1 and 2 that follow lie
        // outside the two records, so each logs an error and SceneId stays at 1.
        service->ShowInterstitialAd(1);
        service->ShowRewardedAd(2);
        service->ShowBanner(-1);
        service->ShowIconAd(icon, 2);
        EXPECT_EQ(lines(engine::LogLevel::error), Journal(3, "Scene Id is out of range"));
        EXPECT_EQ(service->SceneId(), 1);
        EXPECT_TRUE(icon->active_self());
    }
}

// One row of the interstitial table. An unset sequence or fail-over leaves the configured one in
// place, ready lists the adapters that have an ad, and a null error means that no error may be
// logged at all.
struct ShowCase {
    const char* name;
    int record;
    std::optional<std::vector<IT>> sequence;  // replaces the record's when set
    std::optional<IT> failOver;
    std::set<int> ready;
    Journal expected;
    const char* error = nullptr;
};

TEST_F(Service, InterstitialGoesThroughTheSequenceThenTheFailOver) {
    // Record 0 asks adapters 0 and 2, then its fail-over 1; record 1 has an empty sequence and
    // goes straight to the fail-over. The first adapter that is ready is shown and ends the walk,
    // so later ones are not asked. An entry without an adapter is passed over silently, while one
    // of the wrong format also logs an error.
    const ShowCase cases[] = {
        {"only the second network ready", 0, {}, {}, {2, 1}, {"ready? 0", "ready? 2", "show 2"}},
        {"none ready: the fail-over is asked", 0, {}, {}, {}, {"ready? 0", "ready? 2", "ready? 1"}},
        {"only the fail-over ready", 0, {}, {}, {1}, {"ready? 0", "ready? 2", "ready? 1", "show 1"}},
        {"fail-over also in the sequence is asked twice",
         0,
         std::vector<IT>{IT::Admob, IT::Orvix},
         IT::Orvix,
         {},
         {"ready? 0", "ready? 1", "ready? 1"}},
        {"empty sequence: only the fail-over", 1, {}, {}, {1, 0}, {"ready? 1", "show 1"}},
        {"the house ad has no adapter and is skipped",
         0,
         std::vector<IT>{IT::PelmoraAds, IT::AudienceNetwork},
         {},
         {2},
         {"ready? 2", "show 2"}},
        {"a number of another format is skipped with an error",
         0,
         std::vector<IT>{static_cast<IT>(20), IT::AudienceNetwork},
         {},
         {2},
         {"ready? 2", "show 2"},
         "Ad type 20 is skipped: its adapter does not implement InterstitialBase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows change the configuration and adapter readiness, so each starts afresh and must not
        // depend on the row before it.
        restart();
        if (c.sequence) config->sequence[c.record].interstitial.sequence = *c.sequence;
        if (c.failOver) config->sequence[c.record].interstitial.failOver = *c.failOver;
        auto service = ready_service();
        for (int n : c.ready) fakes::set_ready(n, true);
        service->ShowInterstitialAd(c.record);
        EXPECT_EQ(fakes::journal(), c.expected);
        EXPECT_EQ(service->SceneId(), c.record);
        EXPECT_EQ(lines(engine::LogLevel::error), c.error ? Journal{c.error} : Journal{});
    }
}

TEST_F(Service, RewardedUsesItsOwnSequenceAndForwardsTheEvents) {
    auto service = start_service();
    EXPECT_FALSE(RewardedBase::OnAdLoaded);  // subscribed only once initialised
    service->Initialize();
    fakes::journal().clear();
    // Both 11 and 12 could show an ad; the journal must end at 11, because the walk stops at the
    // first one ready.
    fakes::set_ready(11, true);
    fakes::set_ready(12, true);
    service->ShowRewardedAd(0);
    EXPECT_EQ(fakes::journal(), (Journal{"ready? 10", "ready? 11", "show 11"}));

    int loaded = 0, completed = 0;
    RewardedBase::OnAdLoaded.invoke();  // no game handler yet: nothing to run
    service->OnRewardedAdLoaded.add([&] { ++loaded; });
    service->OnRewardedAdCompleted.add([&] { ++completed; });
    RewardedBase::OnAdLoaded.invoke();
    RewardedBase::OnAdCompleted.invoke();
    RewardedBase::OnAdCompleted.invoke();
    // One, not two: the event raised before the handler was added is not delivered later.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(completed, 2);
}

// Banners are requested without asking whether they are ready: the first entry of the sequence is
// used, or the fail-over if the sequence is empty. Record 0 leads to adapter 22, record 1 to
// adapter 20.
TEST_F(Service, BannerShowsTheFirstEntryOrTheFailOver) {
    auto service = ready_service();
    // With no banner up, hiding must reach no adapter; the journal below starts with the banner
    // request.
    service->HideBanner();  // nothing shown yet
    service->ShowBanner(0);
    service->HideBanner();
    EXPECT_EQ(fakes::journal(), (Journal{"banner 22 1 4", "hide 22"}));
    EXPECT_FALSE(service->ShowingBanner());

    fakes::journal().clear();
    service->ShowBanner(1);
    EXPECT_TRUE(service->ShowingBanner());
    service->HideBanner();
    EXPECT_EQ(fakes::journal(), (Journal{"banner 20 0 0", "hide 20"}));
    EXPECT_TRUE(service->ShowingBanner());
    EXPECT_EQ(service->SceneId(), 1);
}

// Two networks would otherwise have their banners up together. The order matters: 22 is hidden
// before 20 is asked for its banner.
TEST_F(Service, AnotherScreensBannerFromAnotherNetworkTakesThePlaceOfTheOneShown) {
    auto service = ready_service();
    service->ShowBanner(0);
    service->ShowBanner(0);  // the same network again: nothing to take down
    service->ShowBanner(1);
    EXPECT_EQ(fakes::journal(), (Journal{"banner 22 1 4", "banner 22 1 4", "hide 22", "banner 20 0 0"}));
}

// Two scene loads must give exactly two rounds of the same six loads, with no banner or native
// request among them.
TEST_F(Service, LoadAdsOnEverySceneLoadForInterstitialsAndRewardedOnly) {
    auto service = ready_service();
    load_scene("One");
    load_scene("Two");
    const Journal once = {"load 0", "load 2", "load 1", "load 10", "load 11", "load 12"};
    Journal twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(fakes::journal(), twice);
}

TEST_F(Service, HideAdsMakesThePackageInert) {
    config->hideAds = true;
    // With automatic start the service would normally initialise at once, so an empty list of
    // created adapters shows that hideAds takes precedence.
    config->Init = NT::InitializiationType::Auto;
    auto service = start_service();
    EXPECT_EQ(lines(), (Journal{"Consent Default", "Hide Ads are true. So, not initialization Pelmora."}));
    EXPECT_TRUE(fakes::created().empty());

    engine::log().clear();
    load_scene();
    // The two icons are set against what their records would normally do: record 1 hides an icon
    // and record 0 shows one. Both must come out unchanged, and HideIconAd must leave the visible
    // one up as well.
    auto shown = world->create_object("Shown icon");
    auto hidden = world->create_object("Hidden icon");
    hidden->set_active(false);
    service->LoadAds();
    service->ShowInterstitialAd(0);
    service->ShowRewardedAd(0);
    service->ShowBanner(0);
    service->HideBanner();
    service->ShowNativeAd(0, {}, {}, {}, {}, {});
    service->HideNativeAd();
    service->ShowIconAd(shown, 1);
    service->ShowIconAd(hidden, 0);
    service->HideIconAd(shown);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(shown->active_self());
    EXPECT_FALSE(hidden->active_self());
}

class NativeAndIcon : public AdsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, as the service is started in the world and with the
        // configuration it prepares.
        AdsFixture::SetUp();
        service = ready_service();
    }
    engine::Ref<PelmoraAdsMediation> service;
};

TEST_F(NativeAndIcon, NativeAdLoadsOnlyWhereTheScreenEnablesIt) {
    auto panel = world->create_object("Panel");
    auto headline = world->create_object("Headline", panel.get())->add_component<engine::Text>();
    panel->set_active(false);
    // Moves SceneId to 1 beforehand, so that finding 0 after the native call proves that
    // ShowNativeAd set it.
    service->ShowInterstitialAd(1);
    service->ShowNativeAd(0, panel, {}, {}, headline, {});
    EXPECT_EQ(service->SceneId(), 0);
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(headline->text, "headline");
    service->HideNativeAd();
    EXPECT_FALSE(panel->active_self());

    fakes::journal().clear();
    service->ShowNativeAd(1, panel, {}, {}, headline, {});
    // Record 1 has native ads disabled: no request goes out, the panel stays hidden and SceneId
    // keeps its earlier value.
    EXPECT_TRUE(fakes::journal().empty());
    EXPECT_EQ(service->SceneId(), 0);
    EXPECT_FALSE(panel->active_self());
}

TEST_F(NativeAndIcon, IconShowsThePictureAndOpensTheLinkOncePerClick) {
    auto icon = world->create_object("Icon");
    icon->add_component<engine::Image>();
    icon->set_active(false);
    // Showing the icon twice must not attach a second click handler; the single opened link at the
    // end depends on it. The button is also the service's doing, as the icon was created with just
    // an image.
    service->ShowIconAd(icon, 0);
    service->ShowIconAd(icon, 0);
    EXPECT_TRUE(icon->active_self());
    auto image = icon->get_component<engine::Image>();
    EXPECT_EQ(image->sprite.name, "house_icon");
    EXPECT_EQ(image->size().x, 64);
    EXPECT_EQ(image->size().y, 32);
    ASSERT_TRUE(icon->get_component<engine::Button>());

    config->_url = "https://pelmora.example/changed";  // read when clicked
    ASSERT_EQ(world->ui().click(*icon), "");
    world->step(1.0f / 60);
    EXPECT_EQ(world->application().opened(), Journal{"https://pelmora.example/changed"});

    service->HideIconAd(icon);
    EXPECT_FALSE(icon->active_self());
}

TEST_F(NativeAndIcon, AShownIconIsOnTheAdScreenUntilItHidesOrItsObjectGoes) {
    sdk::clear_screen();
    // Picks the icon entries out of the list of everything shown, so that ads of other formats
    // cannot disturb the counts.
    const auto icons = [] {
        std::vector<sdk::Shown> out;
        for (auto& s : sdk::shown())
            if (s.format == sdk::ShownFormat::icon) out.push_back(s);
        return out;
    };
    auto icon = world->create_object("Icon");
    icon->add_component<engine::Image>();
    service->ShowIconAd(icon, 0);
    service->ShowIconAd(icon, 0);
    ASSERT_EQ(icons().size(), 1u) << "once, however often it is shown";
    EXPECT_EQ(icons()[0].objects, Journal{"Icon"});
    EXPECT_EQ(icons()[0].link, config->_url);
    service->HideIconAd(icon);
    EXPECT_TRUE(icons().empty());

    service->ShowIconAd(icon, 1);  // disabled on that screen
    EXPECT_TRUE(icons().empty());
    service->ShowIconAd(icon, 0);
    // The scene load destroys the icon without a call to HideIconAd, and its entry has to
    // disappear all the same.
    load_scene();
    EXPECT_TRUE(icons().empty()) << "the icon of a scene that went";
}

TEST_F(NativeAndIcon, IconIsHiddenWhereDisabledOrWithoutPicture) {
    auto icon = world->create_object("Icon");
    icon->add_component<engine::Image>();
    service->ShowIconAd(icon, 1);
    EXPECT_FALSE(icon->active_self());
    // Unlike a native ad on a screen that disables it, a disabled icon still moves SceneId to the
    // requested record.
    EXPECT_EQ(service->SceneId(), 1);

    // Active again, on a record that allows icons, so the missing picture is the only reason left
    // for hiding it.
    icon->set_active(true);
    config->_icon = {};
    service->ShowIconAd(icon, 0);
    EXPECT_FALSE(icon->active_self());
    EXPECT_EQ(service->SceneId(), 0);
}

TEST(ServiceInstance, CallsWithoutAServiceLogAnErrorAndDoNothing) {
    const support::QuietLog quiet_log;
    bool ran = false;
    // The return value tells the caller whether the function ran; here it must be false and the
    // function must be left alone.
    EXPECT_FALSE(PelmoraAdsMediation::WithInstance([&](PelmoraAdsMediation&) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(engine::log().contains("PelmoraAdsMediation.Instance is empty"));
}

}  // namespace
