/*
 * Checks the simulated AdMob formats by the callbacks they deliver and the operations they log.
 * The ad tests attach handlers first, then load and show, and call settle() before reading
 * results, because callbacks arrive on another thread. A profile for each format decides how the
 * simulation behaves: whether a load is filled, with what error or delay, and what the viewer
 * does. trace() holds what the note() handlers recorded, and ops() returns the logged calls of one
 * kind, including those that were ignored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/sdk/admob/ad_loader.h"
#include "platform/sdk/admob/banner_view.h"
#include "platform/sdk/admob/interstitial_ad.h"
#include "platform/sdk/admob/mobile_ads.h"
#include "platform/sdk/admob/rewarded_ad.h"
#include "platform/sdk/profiles.h"
#include "sdk_fixture.h"

namespace {

using namespace sdk::admob;
using Strings = std::vector<std::string>;

class AdmobSim : public SdkTest {
protected:
    // Edits a copy of the current profile and stores it back, so settings that `change` leaves
    // alone keep their values. `change` must take the profile by reference, or its edits are lost.
    static void set(const char* format, auto change) {
        auto p = sdk::profile("admob", format);
        change(p);
        sdk::set_profile("admob", format, p);
    }
    // A request with one extra, which the tests can look for in the logged load.
    static AdRequest npa() { return AdRequest::Builder().add_extra("npa", "1").build(); }
};

TEST_F(AdmobSim, InterstitialLoadsShowsOnceAndIsInertAfterDestroy) {
    InterstitialAd ad("unit-i");
    ad.on_ad_loaded().subscribe(note("loaded"));
    ad.on_ad_opening().subscribe(note("opening"));
    ad.on_ad_closed().subscribe(note("closed"));
    ad.load_ad(npa());
    settle();
    EXPECT_TRUE(ad.is_loaded());
    ad.show();
    EXPECT_FALSE(ad.is_loaded()) << "a shown interstitial is used up";
    // The first show used the ad up, so this one delivers nothing but is still logged, with "not
    // loaded" as the reason.
    ad.show();  // ignored
    settle();
    EXPECT_EQ(trace(), (Strings{"loaded", "opening", "closed"}));
    EXPECT_TRUE(all_off_main_thread());

    // Loading after destroy() must do no harm: no callback is added to the three already heard,
    // and the log marks the call "destroyed".
    ad.destroy();
    ad.load_ad(AdRequest::Builder().build());
    settle();
    EXPECT_EQ(trace().size(), 3u);
    auto loads = ops("load");
    // Both loads are logged, the ignored one too; the size is asserted before indexing.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["unit"], "unit-i");
    EXPECT_EQ(loads[0]["extras"], (nlohmann::json{{"npa", "1"}}));
    EXPECT_EQ(loads[1]["ignored"], "destroyed");
    EXPECT_EQ(ops("show")[1]["ignored"], "not loaded");
}

// A fill of 0 makes the load fail, and the handler must receive the profile's own error text.
TEST_F(AdmobSim, NoFillReportsTheProfilesErrorAfterItsDelay) {
    set("interstitial", [](sdk::Profile& p) {
        p.fill = 0;
        p.error = "No ad config.";
    });
    InterstitialAd ad("unit-i");
    std::string message;
    // Written on the callback's thread, so the test reads it after settle().
    ad.on_ad_failed_to_load().subscribe([&](std::string m) { message = std::move(m); });
    ad.load_ad(AdRequest::Builder().build());
    settle();
    EXPECT_EQ(message, "No ad config.");
    EXPECT_FALSE(ad.is_loaded());
}

// The ad goes out of scope while its "loaded" callback is still waiting; the callback must then be
// dropped, not run against a dead object.
TEST_F(AdmobSim, PendingDeliveriesOfADestroyedObjectAreDropped) {
    // Declared outside the block because the handler holds a reference to it and could run after
    // the ad is gone.
    bool heard = false;
    {
        // At scale 1 the 0.05 s delay lasts its full time, which leaves the block time to end
        // before the delivery is due.
        sdk::set_time_scale(1);
        set("interstitial", [](sdk::Profile& p) { p.delay = 0.05; });
        InterstitialAd ad("unit-i");
        ad.on_ad_loaded().subscribe([&] { heard = true; });
        ad.load_ad(AdRequest::Builder().build());
    }
    // Waits past the moment of delivery; without it the check would pass simply by being early.
    settle();
    EXPECT_FALSE(heard);
}

TEST_F(AdmobSim, RewardedViewerDecidesTheCallbacks) {
    struct Case {
        sdk::Viewer viewer;
        Strings trace;
    };
    // A reward comes just when the viewer finishes, and before the ad closes. Skipping or closing
    // early still opens and closes the ad, while a failed show does neither.
    const std::vector<Case> cases = {
        {sdk::Viewer::finish, {"loaded", "opening", "reward", "closed"}},
        {sdk::Viewer::skip, {"loaded", "opening", "closed"}},
        {sdk::Viewer::close_early, {"loaded", "opening", "closed"}},
        {sdk::Viewer::fail, {"loaded", "failed_to_show"}},
    };
    for (const auto& c : cases) {
        set("rewarded", [&](sdk::Profile& p) { p.viewer = c.viewer; });
        // Made after the profile is set and new for each case, so no ad or handler carries over.
        auto ad = std::make_unique<RewardedAd>("unit-r");
        std::vector<std::string> seen;
        // The handler takes any arguments, so one helper fits events that pass a reward or an
        // error as well as those that pass nothing.
        auto add = [&](const char* n) { return [&seen, n](auto&&...) { seen.push_back(n); }; };
        ad->on_ad_loaded().subscribe(add("loaded"));
        ad->on_ad_opening().subscribe(add("opening"));
        ad->on_ad_failed_to_show().subscribe(add("failed_to_show"));
        ad->on_user_earned_reward().subscribe(add("reward"));
        ad->on_ad_closed().subscribe(add("closed"));
        ad->load_ad(AdRequest::Builder().build());
        settle();
        ad->show();
        settle();
        EXPECT_EQ(seen, c.trace) << sdk::to_string(c.viewer);
    }
}

TEST_F(AdmobSim, BannerShowsHidesAndUnsubscribedHandlersAreSilent) {
    set("banner", [](sdk::Profile& p) { p.click = true; });
    BannerView view("unit-b", AdSize::smart_banner, AdPosition::top_left);
    view.on_ad_loaded().subscribe(note("loaded"));
    // subscribe() returns a number that identifies the handler for unsubscribe() below.
    const int opening = view.on_ad_opening().subscribe(note("opening"));
    view.on_ad_leaving_application().subscribe(note("leaving"));
    view.load_ad(AdRequest::Builder().build());
    settle();
    // Removed after the load and before show(), so "opening" must be missing from the trace.
    // "leaving" is there because the profile has the viewer click.
    view.on_ad_opening().unsubscribe(opening);
    view.show();
    // Visibility changes within show() itself, so it is checked before settle().
    EXPECT_TRUE(view.is_visible());
    settle();
    EXPECT_EQ(trace(), (Strings{"loaded", "leaving"}));
    view.hide();
    view.destroy();
    EXPECT_FALSE(view.is_visible());
    auto created = ops("create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["size"], "smart_banner");
    EXPECT_EQ(created[0]["position"], "top_left");
}

// Registering two objects for the same ad must still count as a single impression.
TEST_F(AdmobSim, NativeAdArrivesWithContentAndCountsOneImpression) {
    engine::World world;
    auto icon = world.create_object("Icon");
    auto headline = world.create_object("Headline");
    AdLoader loader = AdLoader::Builder("unit-n").for_unified_native_ad().build();
    std::shared_ptr<UnifiedNativeAd> delivered;
    loader.on_unified_native_ad_loaded().subscribe([&](std::shared_ptr<UnifiedNativeAd> ad) { delivered = std::move(ad); });
    loader.on_native_ad_impression().subscribe(note("impression"));
    loader.load_ad(npa());
    settle();
    // Stops the test if no ad arrived, since the lines below dereference it.
    ASSERT_TRUE(delivered);
    EXPECT_FALSE(delivered->get_icon_texture().empty());
    EXPECT_FALSE(delivered->get_ad_choices_logo_texture().empty());
    EXPECT_FALSE(delivered->get_headline_text().empty());
    EXPECT_EQ(delivered->get_call_to_action_text(), "Install");
    EXPECT_TRUE(delivered->register_icon_image_game_object(*icon));
    EXPECT_TRUE(delivered->register_headline_text_game_object(*headline));
    settle();
    EXPECT_EQ(trace(), (Strings{"impression"}));
    auto registered = ops("register");
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0]["role"], "icon");
    EXPECT_EQ(registered[0]["object"], "Icon");
}

TEST_F(AdmobSim, InitializeCompletesOnTheSimulationThread) {
    MobileAds::initialize(note("done"));
    // An empty callback is accepted: it adds nothing to the trace, but the call is counted, which
    // makes two.
    MobileAds::initialize({});
    settle();
    EXPECT_EQ(trace(), (Strings{"done"}));
    EXPECT_TRUE(all_off_main_thread());
    EXPECT_EQ(MobileAds::initialize_count(), 2);
}

}  // namespace
