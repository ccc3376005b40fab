/*
 * Checks the Orvix interstitial, rewarded and banner adapters against a simulated network whose
 * state is global: one initialization, one consent message and one visible banner are shared by
 * all adapters. Whichever adapter is initialized first starts the network; loads and shows then go
 * out by placement name, and answers come back as callbacks once settle() or round() pumps them.
 * Since callbacks are not tied to one adapter, the rewarded adapter has to tell its own placement
 * from others. Loops over several cases call sdk::reset() so that counts start afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "ads/adpater/orvixads/OrvixBanner.h"
#include "ads/adpater/orvixads/OrvixInterstitial.h"
#include "ads/adpater/orvixads/OrvixRewarded.h"
#include "platform/engine/log.h"
#include "platform/sdk/orvix/advertisement.h"
#include "platform/sdk/profiles.h"
#include "platform/sdk/simulation.h"

namespace {

using namespace adaptertest;
using namespace Pelmora::Adpater::OrvixAds;
using sdk::orvix::Advertisement;
using Strings = std::vector<std::string>;
using NT::Consent;

class OrvixAdapters : public AdapterTest {};

TEST_F(OrvixAdapters, FirstAdapterStartsTheNetworkAndSendsConsentOnce) {
    struct Case {
        Consent consent;
        // How many consent messages the network should have received; 0 means that value is not
        // looked at.
        int sent;
        const char* value;
    };
    for (const auto& c : {Case{Consent::Granted, 1, "true"}, Case{Consent::Revoked, 1, "false"}, Case{Consent::Default, 0, ""}}) {
        // Initialization and consent counts are global and would otherwise add up over the cases.
        // The time scale is set again after each reset.
        sdk::reset();
        sdk::set_time_scale(0);
        OrvixInterstitial interstitial;
        OrvixRewarded rewarded;
        OrvixBanner banner;
        // The order matters here: this call carries the answer under test, and the next two pass
        // fixed, differing answers that would show up if they were sent.
        interstitial.Initialize("", "1234567", c.consent);
        rewarded.Initialize("", "1234567", Consent::Granted);  // too late: only the first one's answer counts
        banner.Initialize("", "1234567", Consent::Revoked);
        EXPECT_EQ(Advertisement::initialize_count(), 1);
        EXPECT_EQ(Advertisement::meta_data_count(), c.sent) << static_cast<int>(c.consent);
        // With Default nothing was sent, so there is no last message to inspect.
        if (c.sent) {
            EXPECT_EQ(Advertisement::last_meta_data().category(), "gdpr");
            EXPECT_EQ(Advertisement::last_meta_data().values().at("consent"), c.value);
        }
        // Initialize receives only the game id and no placement name; the names are taken from the
        // configuration, as the next test shows.
        EXPECT_EQ(interstitial.placementID, "video");
        EXPECT_EQ(rewarded.placementID, "rewardedVideo");
        EXPECT_EQ(banner.placementID, "banner");
    }
    EXPECT_EQ(calls("orvix", "initialize").back()["game_id"], "1234567");
}

TEST_F(OrvixAdapters, PlacementNamesComeFromTheConfiguration) {
    // Set before Initialize and checked in the recorded load call, which proves that the name gets
    // as far as the network.
    config->adIds.orvixAdsIds.InterstitialPlacementID = "menuVideo";
    OrvixInterstitial interstitial;
    interstitial.Initialize("", "1234567", Consent::Default);
    interstitial.LoadAd();
    EXPECT_EQ(calls("orvix", "load")[0]["placement"], "menuVideo");
}

TEST_F(OrvixAdapters, InterstitialAsksTheNetworkAndLogsEveryQuery) {
    OrvixInterstitial ad;
    ad.Initialize("", "1234567", Consent::Default);
    EXPECT_FALSE(ad.isAdLoaded());
    // Too early: ShowAd asks for readiness itself, logs the second "not Loaded" line and shows
    // nothing.
    ad.ShowAd();
    ad.LoadAd();
    settle();
    EXPECT_TRUE(ad.isAdLoaded());
    ad.ShowAd();
    settle();
    // Two lines from the direct isAdLoaded calls and two from ShowAd, in alternation. LoadAd adds
    // none.
    EXPECT_EQ(lines(), (Strings{"Orvix Ads Interstitial not Loaded", "Orvix Ads Interstitial not Loaded", "Orvix Ads Interstitial Loaded",
                                "Orvix Ads Interstitial Loaded"}));
    ASSERT_EQ(calls("orvix", "show").size(), 1u);
    // Asked of the network directly. The show used up the ad, and unlike a finished rewarded video
    // it is not followed by a reload.
    EXPECT_FALSE(Advertisement::is_ready("video"));
}

TEST_F(OrvixAdapters, RewardedFlowsByWhatTheViewerDoes) {
    struct Case {
        sdk::Viewer viewer;
        const char* line;
        int completed;
        // Compared only for the cases without a reward, because a finished video has already been
        // loaded again by then.
        bool still_loaded;
        // Loads after Initialize: the explicit one, plus a reload if the video was finished.
        std::size_t loads;
    };
    const std::vector<Case> cases = {
        {sdk::Viewer::finish, "OrvixAds Rewarded Ad Completed", 1, false, 2},
        {sdk::Viewer::skip, "OrvixAds Rewarded Ad Skipped", 0, false, 1},
        {sdk::Viewer::close_early, "OrvixAds Rewarded Ad Skipped", 0, false, 1},
        {sdk::Viewer::fail, "OrvixAds Rewarded Ad Failed to Complete", 0, false, 1},
    };
    for (const auto& c : cases) {
        sdk::reset();
        sdk::set_time_scale(0);
        auto p = sdk::profile("orvix", "rewarded");
        p.viewer = c.viewer;
        sdk::set_profile("orvix", "rewarded", p);
        // Clearing the log and counters is separate from the SDK reset; lines()[1] below depends
        // on an empty start.
        engine::log().clear();
        completed_events = loaded_events = 0;
        OrvixRewarded ad;
        ad.Initialize("", "1234567", Consent::Default);
        // Counted after Initialize, so that a load made while initializing would not distort the
        // difference.
        const auto loads_before = calls("orvix", "load").size();
        ad.LoadAd();
        settle();
        EXPECT_TRUE(ad.isAdLoaded());
        EXPECT_EQ(loaded_events, 1);
        ad.ShowAd();
        // A finished video reloads at once, and the reload's ready callback follows.
        settle();
        EXPECT_EQ(lines()[1], c.line) << sdk::to_string(c.viewer);
        EXPECT_EQ(completed_events, c.completed) << sdk::to_string(c.viewer);
        EXPECT_EQ(calls("orvix", "load").size() - loads_before, c.loads) << sdk::to_string(c.viewer);
        if (c.completed == 0) {
            EXPECT_EQ(ad.isAdLoaded(), c.still_loaded) << "a shown ad is used up: " << sdk::to_string(c.viewer);
        }
    }
}

TEST_F(OrvixAdapters, RewardedIgnoresOtherPlacementsButLogsTheirSkips) {
    OrvixRewarded rewarded;
    OrvixInterstitial interstitial;
    rewarded.Initialize("", "1234567", Consent::Default);
    interstitial.Initialize("", "1234567", Consent::Default);
    // Only the interstitial loads and shows, yet the rewarded adapter is alive and initialized, so
    // it must sort out callbacks that are not its own.
    interstitial.LoadAd();
    settle();
    EXPECT_FALSE(rewarded.isAdLoaded()) << "the interstitial's ready callback is not the rewarded one's";
    EXPECT_EQ(loaded_events, 0);
    interstitial.ShowAd();
    settle();
    EXPECT_EQ(completed_events, 0) << "a finished interstitial is no reward";
    // Called by hand with the interstitial's placement. The skip line is written whatever the
    // placement is, while a reward requires the adapter's own.
    rewarded.OnFinish("video", sdk::orvix::ShowResult::skipped);
    EXPECT_EQ(lines().back(), "OrvixAds Rewarded Ad Skipped");
}

TEST_F(OrvixAdapters, RewardedErrorRetriesThroughTheBackoff) {
    profile("orvix", "rewarded", [](sdk::Profile& p) {
        p.fill = 0;
        p.error = "No fill for placement rewardedVideo";
    });
    OrvixRewarded ad;
    ad.Initialize("", "1234567", Consent::Default);
    ad.LoadAd();
    // Brings the error and schedules the first retry. The load count stays at 1 until the next
    // round ends the wait.
    round();
    EXPECT_EQ(lines(), (Strings{"OrvixAds Rewarded Ad Error: No fill for placement rewardedVideo"}));
    EXPECT_EQ(calls("orvix", "load").size(), 1u);
    // The first retry took the one-second wait, so the following one would be 2.
    EXPECT_EQ(ad.retry.next_wait(), 2);
    round();
    EXPECT_EQ(calls("orvix", "load").size(), 2u);
}

TEST_F(OrvixAdapters, BannerLoadsShowsAndHides) {
    OrvixBanner banner;
    banner.Initialize("", "1234567", Consent::Default);
    banner.LoadAd(NT::BannerSize::SmartBanner, NT::BannerPosition::Top_Right);
    settle();
    // Same position with another size. The two recorded position calls are compared as a whole, so
    // a size passed along would make them differ.
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Top_Right);
    settle();
    const auto positions = calls("orvix", "banner_set_position");
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0]["position"], "top_right");
    EXPECT_EQ(positions[0], positions[1]) << "the size does not matter";
    EXPECT_EQ(lines(), (Strings{"Orvix Ads Banner load successful", "Showing Orvix Ads Banner", "Orvix Ads Banner load successful",
                                "Showing Orvix Ads Banner"}));
    EXPECT_TRUE(Advertisement::Banner::is_visible());
    banner.HideAd();
    settle();
    EXPECT_FALSE(Advertisement::Banner::is_visible());
    EXPECT_EQ(calls("orvix", "banner_hide").back()["destroy"], true);
    // Two lines for each of the two loads; hiding adds no fifth.
    EXPECT_EQ(lines().size(), 4u) << "the hide callback was removed first";
}

TEST_F(OrvixAdapters, BannerErrorAndAHideBeforeItLoaded) {
    profile("orvix", "banner", [](sdk::Profile& p) {
        p.fill = 0;
        p.error = "no fill";
        p.delay = 0.2;
    });
    sdk::set_time_scale(1);  // the error must come after the hide
    OrvixBanner banner;
    banner.Initialize("", "1234567", Consent::Default);
    // The hide still reaches the network, which is why two banner_hide calls are expected below
    // although no banner was ever shown.
    banner.HideAd();  // nothing loaded at all
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Bottom_Center);
    banner.HideAd();  // no show options yet: only the error callback goes
    // The error arrives during this settle, when its callback is already gone.
    settle();
    EXPECT_EQ(calls("orvix", "banner_hide").size(), 2u);
    EXPECT_TRUE(lines().empty()) << "the error callback was removed before the error came";
    sdk::set_time_scale(0);

    // The hide silences only the request it cancelled: a new LoadAd registers its callbacks again,
    // and the same error is now logged.
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Bottom_Center);
    settle();
    EXPECT_EQ(lines(), (Strings{"Orvix Ads Banner Failed to load with error:no fill"}));
    // One load per LoadAd call, so a failed banner is not retried.
    EXPECT_EQ(calls("orvix", "banner_load").size(), 2u);
}

TEST_F(OrvixAdapters, BannerHiddenBeforeItsLateLoadStaysHidden) {
    // Fill is left alone: the load succeeds, but only after the hide, which is the case where a
    // late answer could bring the banner back.
    profile("orvix", "banner", [](sdk::Profile& p) { p.delay = 0.2; });
    sdk::set_time_scale(1);  // the load must answer after the hide
    OrvixBanner banner;
    banner.Initialize("", "1234567", Consent::Default);
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Bottom_Center);
    banner.HideAd();
    settle();
    EXPECT_FALSE(Advertisement::Banner::is_visible());
    // Visibility alone would also be false for a banner shown and hidden again; the empty call
    // list proves it was never shown.
    EXPECT_TRUE(calls("orvix", "banner_show").empty());
    sdk::set_time_scale(0);

    // The earlier hide must not stick to the adapter and block later requests.
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Bottom_Center);
    settle();
    EXPECT_TRUE(Advertisement::Banner::is_visible()) << "a new request shows again";
}

// Each configured position maps to the network's position of the same name. The adapter needs no
// Initialize for this, as the conversion does not depend on a loaded banner.
TEST_F(OrvixAdapters, BannerPositionMapping) {
    using sdk::orvix::BannerPosition;
    OrvixBanner banner;
    const std::vector<std::pair<NT::BannerPosition, BannerPosition>> positions = {
        {NT::BannerPosition::Top_Center, BannerPosition::top_center},
        {NT::BannerPosition::Top_Right, BannerPosition::top_right},
        {NT::BannerPosition::Top_Left, BannerPosition::top_left},
        {NT::BannerPosition::Bottom_Center, BannerPosition::bottom_center},
        {NT::BannerPosition::Bottom_Right, BannerPosition::bottom_right},
        {NT::BannerPosition::Bottom_Left, BannerPosition::bottom_left},
    };
    for (auto [from, to] : positions) EXPECT_EQ(banner.GetAdPositionAs<BannerPosition>(from), to);
    EXPECT_EQ(banner.GetAdSizeAs<std::string>(NT::BannerSize::SmartBanner), "");
}

}  // namespace
