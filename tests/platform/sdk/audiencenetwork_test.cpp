/*
 * Checks the simulated Audience Network formats: what show() returns, which callbacks follow and
 * what is logged. Handlers are assigned with set() before loading, and settle() waits for
 * deliveries, which come on another thread. Tests that need a failed load or a certain viewer
 * change the format's profile before the call it should affect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/sdk/audiencenetwork/ad_view.h"
#include "platform/sdk/audiencenetwork/audience_network_ads.h"
#include "platform/sdk/audiencenetwork/interstitial_ad.h"
#include "platform/sdk/audiencenetwork/rewarded_video_ad.h"
#include "platform/sdk/profiles.h"
#include "sdk_fixture.h"

namespace {

using namespace sdk::audiencenetwork;
using Strings = std::vector<std::string>;

class AudienceNetworkSim : public SdkTest {
protected:
    // Changes a copy of the current profile and stores it, so the other settings stay; `change`
    // has to take it by reference.
    static void set(const char* format, auto change) {
        auto p = sdk::profile("audiencenetwork", format);
        change(p);
        sdk::set_profile("audiencenetwork", format, p);
    }
};

TEST_F(AudienceNetworkSim, InitializationIsReportedAndResetClearsIt) {
    EXPECT_FALSE(AudienceNetworkAds::is_initialized());
    AudienceNetworkAds::initialize();
    EXPECT_TRUE(AudienceNetworkAds::is_initialized());
    AdUtility::set_width(411);
    EXPECT_EQ(AdUtility::width(), 411);
    // A reset clears the initialized flag and also returns the width from 411 to its default of
    // 640.
    sdk::reset();
    EXPECT_FALSE(AudienceNetworkAds::is_initialized());
    EXPECT_EQ(AdUtility::width(), 640);
}

TEST_F(AudienceNetworkSim, InterstitialLoadShowCloseAndNoFill) {
    engine::World world;
    auto owner = world.create_object("PelmoraAdsMediation");
    InterstitialAd ad("1111111111111111_2222222222222222");
    ad.register_for_ad(*owner);
    ad.did_load().set(note("load"));
    ad.will_log_impression().set(note("impression"));
    ad.did_close().set(note("close"));
    ad.did_fail_with_error().set(note("fail"));
    // A refused show() returns false and fires no callback, which is why the trace below begins
    // with "load".
    EXPECT_FALSE(ad.show()) << "nothing loaded yet";
    ad.load_ad();
    settle();
    EXPECT_TRUE(ad.show());
    settle();
    set("interstitial", [](sdk::Profile& p) { p.fill = 0; });
    // The same ad is loaded again, now with a fill of 0, which adds the final "fail" to the trace.
    ad.load_ad();
    settle();
    EXPECT_EQ(trace(), (Strings{"load", "impression", "close", "fail"}));
    EXPECT_TRUE(all_off_main_thread());
    EXPECT_EQ(ops("register")[0]["object"], "PelmoraAdsMediation");
    EXPECT_EQ(ops("load")[0]["placement"], "1111111111111111_2222222222222222");
}

TEST_F(AudienceNetworkSim, RewardedViewerDecidesTheCallbacks) {
    struct Case {
        sdk::Viewer viewer;
        Strings trace;
    };
    // Skipping and closing early both count as not earning the reward: "fail" comes where
    // "succeed" would, and the ad still closes. "error" is a show that didn't work at all, without
    // impression or close. Loading isn't in the lists because no handler is set for it.
    const std::vector<Case> cases = {
        {sdk::Viewer::finish, {"impression", "succeed", "close"}},
        {sdk::Viewer::skip, {"impression", "fail", "close"}},
        {sdk::Viewer::close_early, {"impression", "fail", "close"}},
        {sdk::Viewer::fail, {"error"}},
    };
    for (const auto& c : cases) {
        set("rewarded", [&](sdk::Profile& p) { p.viewer = c.viewer; });
        auto ad = std::make_unique<RewardedVideoAd>("p");
        std::vector<std::string> seen;
        auto add = [&](const char* n) { return [&seen, n](auto&&...) { seen.push_back(n); }; };
        ad->did_fail_with_error().set(add("error"));
        ad->will_log_impression().set(add("impression"));
        ad->did_succeed().set(add("succeed"));
        ad->did_fail().set(add("fail"));
        ad->did_close().set(add("close"));
        ad->load_ad();
        settle();
        // True even for the failing viewer: the ad was loaded, and the failure is reported
        // afterwards through did_fail_with_error.
        EXPECT_TRUE(ad->show());
        settle();
        EXPECT_EQ(seen, c.trace) << sdk::to_string(c.viewer);
    }
}

TEST_F(AudienceNetworkSim, AdViewShowsWhereAskedAndIsGoneAfterDispose) {
    AdView view("p", AdSize::banner_height_50);
    view.did_load().set(note("load"));
    view.will_log_impression().set(note("impression"));
    EXPECT_FALSE(view.show(AdPosition::bottom, 320, 0)) << "not loaded";
    view.load_ad();
    settle();
    EXPECT_TRUE(view.show(AdPosition::bottom, 320, 160));
    settle();
    EXPECT_EQ(trace(), (Strings{"load", "impression"}));
    // Takes the last entry, so it is the accepted show whether or not the refused one above was
    // logged.
    auto shown = ops("show").back();
    EXPECT_EQ(shown["position"], "bottom");
    EXPECT_EQ(shown["width"], 320.0);
    EXPECT_EQ(shown["x"], 160.0);
    EXPECT_TRUE(view.is_valid());
    // After dispose() the view is no longer valid, and show() is refused although an ad had been
    // loaded.
    view.dispose();
    EXPECT_FALSE(view.is_valid());
    EXPECT_FALSE(view.show(AdPosition::top, 320, 0));
}

}  // namespace
