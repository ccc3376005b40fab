/*
 * Drives the Audience Network interstitial, rewarded and banner adapters against a simulated SDK
 * and compares what they log, which SDK calls they make and which events they raise. A test
 * adjusts the SDK profile (fill, error, viewer, delay), initializes an adapter, calls LoadAd or
 * ShowAd, then pumps the pending work with settle() or round() before it asserts. Failed
 * interstitial and rewarded loads come back through a backoff and the main loop. The banner tests
 * have their own fixture because they run with a world that holds the mediation component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "ads/PelmoraAdsMediation.h"
#include "ads/adpater/audiencenetwork/AudienceNetworkBanner.h"
#include "ads/adpater/audiencenetwork/AudienceNetworkInterstitial.h"
#include "ads/adpater/audiencenetwork/AudienceNetworkRewarded.h"
#include "ads/register_types.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/sdk/audiencenetwork/audience_network_ads.h"
#include "platform/sdk/profiles.h"
#include "platform/sdk/simulation.h"

namespace {

using namespace adaptertest;
using namespace Pelmora::Adpater::AudienceNetwork;
using Strings = std::vector<std::string>;
using NT::Consent;

constexpr const char* placement = "1111222233334444_0000000000000001";

class AudienceNetworkAdapters : public AdapterTest {};

TEST_F(AudienceNetworkAdapters, InterstitialReloadsAfterEveryCloseAndIgnoresConsent) {
    AudienceNetworkInterstitial ad;
    // Revoked rather than Default, so that the missing extras in the load call show the answer
    // being dropped and not merely absent.
    ad.Initialize(placement, "", Consent::Revoked);
    EXPECT_TRUE(sdk::audiencenetwork::AudienceNetworkAds::is_initialized());
    ad.LoadAd();
    settle();
    EXPECT_TRUE(ad.isAdLoaded());
    ad.ShowAd();
    settle();
    EXPECT_TRUE(ad.isAdLoaded()) << "closed, reloaded at once and filled again";
    EXPECT_EQ(lines(), (Strings{"Interstitial ad loaded.", "Interstitial ad logged impression.", "Interstitial ad did close.",
                                "Interstitial ad loaded."}));
    const auto loads = calls("audiencenetwork", "load");
    // One load from LoadAd and one from the close. A fatal check, because loads[0] is indexed
    // next.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["placement"], placement);
    EXPECT_FALSE(loads[0].contains("extras")) << "no consent reaches this network";
}

TEST_F(AudienceNetworkAdapters, FailedLoadsRetryThroughTheMainLoopWithABackoff) {
    profile("audiencenetwork", "interstitial", [](sdk::Profile& p) {
        p.fill = 0;
        p.error = "No fill";
    });
    AudienceNetworkInterstitial ad;
    ad.Initialize(placement, "", Consent::Default);
    ad.LoadAd();
    ad.LoadAd();  // a scene load on top: its failure must not start a second retry chain
    round();
    EXPECT_EQ(engine::log().count("Interstitial ad failed to load with error:No fill"), 2) << "no space after the colon";
    EXPECT_TRUE(ad.retry.waiting());
    // One scheduled retry moves the next wait from 1 to 2; had the second failure scheduled its
    // own, it would already be 4.
    EXPECT_EQ(ad.retry.next_wait(), 2);
    EXPECT_EQ(calls("audiencenetwork", "load").size(), 2u) << "no reload before the wait";
    round();  // the wait ends and hands the reload to the main loop
    // Two explicit loads plus the first retry.
    EXPECT_EQ(calls("audiencenetwork", "load").size(), 3u);
    // Two rounds make one cycle: a failure that schedules, then a wait that ends in a reload. From
    // 2 the wait needs five failures to reach 64 (4, 8, 16, 32, 64), so the remaining cycles show
    // that it stays there.
    for (int i = 0; i < 12; ++i) {
        round();
        round();
    }
    EXPECT_EQ(ad.retry.next_wait(), 64) << "the wait doubles up to 64 s";

    // No LoadAd follows: the retry chain that is still running has to pick up the new fill by
    // itself.
    profile("audiencenetwork", "interstitial", [](sdk::Profile& p) { p.fill = 1; });
    settle(20);
    EXPECT_TRUE(ad.isAdLoaded());
    EXPECT_EQ(ad.retry.next_wait(), 1) << "a load resets the wait";
}

TEST_F(AudienceNetworkAdapters, ABackoffReallyWaits) {
    // At scale 1 delays take real time, so a drain of 100 ms gives up while the one-second retry
    // is still pending.
    sdk::set_time_scale(1);
    Pelmora::Adpater::Handoff handoff;
    Pelmora::Adpater::RetryBackoff backoff;
    bool retried = false;
    backoff.schedule(handoff, [&] { retried = true; });
    EXPECT_FALSE(sdk::drain(std::chrono::milliseconds(100))) << "the first retry waits a second";
    // A finished wait only queues its callback for the main thread. Without running that queue,
    // retried would be false even if the wait had ended too early.
    engine::main_thread_queue().run_pending();
    EXPECT_FALSE(retried);
}

TEST_F(AudienceNetworkAdapters, RewardedReportsTheRewardOnlyForAVideoWatchedToItsEnd) {
    struct Case {
        sdk::Viewer viewer;
        // The S2S line expected between the impression and the close.
        const char* server;
        int rewards;
    };
    const std::vector<Case> cases = {
        {sdk::Viewer::finish, "Audience Network Rewarded Video Succeed S2S", 1},
        {sdk::Viewer::skip, "Audience Network Rewarded Video ad failed to finish S2S", 0},
        {sdk::Viewer::close_early, "Audience Network Rewarded Video ad failed to finish S2S", 0},
    };
    for (const auto& c : cases) {
        // Read, change and write back, so that only the viewer's behaviour differs between the
        // cases.
        auto p = sdk::profile("audiencenetwork", "rewarded");
        p.viewer = c.viewer;
        sdk::set_profile("audiencenetwork", "rewarded", p);
        // The cases share one test, so log and counters must start empty for the exact comparisons
        // below.
        engine::log().clear();
        completed_events = loaded_events = 0;
        AudienceNetworkRewarded ad;
        ad.Initialize(placement, "", Consent::Default);
        ad.LoadAd();
        settle();
        EXPECT_EQ(loaded_events, 1);
        ad.ShowAd();
        settle();
        EXPECT_EQ(lines(), (Strings{"Audience Network Rewarded Video Loaded", "Audience Network Rewarded Video log impression", c.server,
                                    "Audience Network Rewarded Video Closed", "Audience Network Rewarded Video Loaded"}))
            << sdk::to_string(c.viewer);
        EXPECT_EQ(completed_events, c.rewards) << sdk::to_string(c.viewer);
        EXPECT_EQ(loaded_events, 2) << "reloaded after the close";
    }
}

TEST_F(AudienceNetworkAdapters, RewardedLoadFailureIsLoggedWithItsErrorAndRetried) {
    profile("audiencenetwork", "rewarded", [](sdk::Profile& p) {
        p.fill = 0;
        p.error = "Network Error";
    });
    AudienceNetworkRewarded ad;
    ad.Initialize(placement, "", Consent::Default);
    ad.LoadAd();
    round();
    // Compared before the second round, which ends the wait and makes the second load.
    EXPECT_EQ(lines(), (Strings{"Audience Network Rewarded Video fail to load with error: Network Error"}));
    round();
    EXPECT_EQ(calls("audiencenetwork", "load").size(), 2u);
    EXPECT_FALSE(ad.isAdLoaded());
}

// Banner fixture: puts a mediation component on an object named "Ads" before each test, on top of
// the common adapter setup.
class AudienceNetworkBannerTest : public AdapterTest {
protected:
    void SetUp() override {
        AdapterTest::SetUp();
        Pelmora::register_types();
        // Has to be set before the component is added, so that the component finds this mode when
        // it starts.
        config->Init = NT::InitializiationType::OnDemad;
        world = std::make_unique<engine::World>();
        world->create_object("Ads")->add_component<Pelmora::PelmoraAdsMediation>();
        // A fatal failure in SetUp makes gtest skip the test body, so no banner test runs without
        // the mediation instance.
        ASSERT_TRUE(Pelmora::PelmoraAdsMediation::Instance);
        // Drops whatever the setup logged; the tests compare complete log contents.
        engine::log().clear();
    }
    void TearDown() override {
        // Reverse order of SetUp: the world and its component go before the common state is taken
        // down.
        world.reset();
        AdapterTest::TearDown();
    }
    std::unique_ptr<engine::World> world;
};

// With a 1280 screen, half is 640: minus the 320 banner width that leaves 320 for the right edge,
// and half of it, 160, for the centre. A 1281 screen must give the same numbers, so the extra half
// unit may not show up in the offset.
TEST_F(AudienceNetworkBannerTest, OffsetsFollowHalfTheScreenWidth) {
    using sdk::audiencenetwork::AdPosition;
    struct Case {
        NT::BannerPosition position;
        AdPosition pos;
        double x;
    };
    const std::vector<Case> cases = {
        {NT::BannerPosition::Top_Center, AdPosition::top, 160},      {NT::BannerPosition::Top_Right, AdPosition::top, 320},
        {NT::BannerPosition::Top_Left, AdPosition::top, 0},          {NT::BannerPosition::Bottom_Center, AdPosition::bottom, 160},
        {NT::BannerPosition::Bottom_Right, AdPosition::bottom, 320}, {NT::BannerPosition::Bottom_Left, AdPosition::bottom, 0},
    };
    AudienceNetworkBanner banner;
    banner.Initialize(placement, "", Consent::Default);
    for (float screen : {1280.0f, 1281.0f}) {
        world->ui().set_screen(screen, 720);
        for (const auto& c : cases) {
            const auto v = banner.GetAdPositionAs<AudienceNetworkBanner::AdValue>(c.position);
            EXPECT_EQ(v.pos, c.pos);
            EXPECT_EQ(v.width, 320);
            EXPECT_EQ(v.xposition, c.x) << "screen " << screen << ", position " << static_cast<int>(c.position);
        }
    }
    // A value outside the listed positions falls back to custom with zero width.
    const auto outside = banner.GetAdPositionAs<AudienceNetworkBanner::AdValue>(static_cast<NT::BannerPosition>(9));
    EXPECT_EQ(outside.pos, AdPosition::custom);
    EXPECT_EQ(outside.width, 0);
}

TEST_F(AudienceNetworkBannerTest, SmartBannerIsStillAFiftyHighViewWithTheSdkWidthAndNoOffset) {
    // Differs from the fixed 320 of a normal banner, so the width in the show call can only match
    // if it was taken from AdUtility.
    sdk::audiencenetwork::AdUtility::set_width(411);
    AudienceNetworkBanner banner;
    banner.Initialize(placement, "", Consent::Default);
    // Bottom_Right gives a normal banner a non-zero offset, which makes the x of 0 below
    // meaningful.
    banner.LoadAd(NT::BannerSize::SmartBanner, NT::BannerPosition::Bottom_Right);
    settle();
    EXPECT_EQ(calls("audiencenetwork", "create")[0]["size"], "banner_height_50");
    // The name of the object created in SetUp, the one that carries the mediation component.
    EXPECT_EQ(calls("audiencenetwork", "register")[0]["object"], "Ads");
    const auto shown = calls("audiencenetwork", "show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["position"], "bottom");
    EXPECT_EQ(shown[0]["width"], 411.0);
    EXPECT_EQ(shown[0]["x"], 0.0);
    EXPECT_EQ(lines(), (Strings{"Audience Network Banner Loaded", "Audience Network Banner Impression Logged"}));
}

TEST_F(AudienceNetworkBannerTest, HideRemovesTheCallbacksAndDisposesOnce) {
    // With real time and a delay of 30 the load is still unanswered when HideAd runs. The test
    // never settles, as that would mean waiting for it.
    profile("audiencenetwork", "banner", [](sdk::Profile& p) { p.delay = 30; });
    sdk::set_time_scale(1);
    AudienceNetworkBanner banner;
    banner.Initialize(placement, "", Consent::Default);
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Top_Left);
    banner.HideAd();
    // The second hide must find nothing left to dispose.
    banner.HideAd();
    EXPECT_EQ(calls("audiencenetwork", "dispose").size(), 1u);
    EXPECT_TRUE(banner.adView->did_load().empty());
    EXPECT_TRUE(lines().empty()) << "hiding logs nothing";
}

TEST_F(AudienceNetworkBannerTest, FailedBannerIsLoggedAndNotRetried) {
    profile("audiencenetwork", "banner", [](sdk::Profile& p) {
        p.fill = 0;
        p.error = "No fill";
    });
    AudienceNetworkBanner banner;
    banner.Initialize(placement, "", Consent::Default);
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Top_Left);
    settle();
    EXPECT_EQ(lines(), (Strings{"Audience Network Banner failed to Load with error: No fill"}));
    // Still one load after everything pending has run: a banner has no backoff, unlike the other
    // two formats.
    EXPECT_EQ(calls("audiencenetwork", "load").size(), 1u);
}

}  // namespace
