/*
 * Drives the Admob adapters for interstitial, rewarded, banner and native ads over a simulated
 * SDK. An answer takes two stages: the SDK finishes its work, then its event waits in the main
 * thread queue until the main loop runs it. settle() carries both through, while sdk::drain()
 * stops after the first, which lets a test change something in between. Profiles set the fill, the
 * delay and the viewer's behaviour before a request is made. Results are read from the recorded
 * SDK calls, the log lines and the event counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "adapter_fixture.h"
#include "ads/adpater/admob/AdmobBanner.h"
#include "ads/adpater/admob/AdmobInterstitial.h"
#include "ads/adpater/admob/AdmobNativeAd.h"
#include "ads/adpater/admob/AdmobRewarded.h"
#include "ads/register_types.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/world.h"
#include "platform/sdk/admob/banner_view.h"
#include "platform/sdk/admob/mobile_ads.h"
#include "platform/sdk/profiles.h"
#include "platform/sdk/simulation.h"

namespace {

using namespace adaptertest;
using namespace Pelmora::Adpater::Admob;
using Strings = std::vector<std::string>;
using NT::Consent;

class AdmobAdapters : public AdapterTest {};

TEST_F(AdmobAdapters, InterstitialStateMachineRunsOnTheMainLoop) {
    // With a click simulated, the viewer leaves the application while the ad is open, which adds
    // the third of the four log lines below.
    profile("admob", "interstitial", [](sdk::Profile& p) { p.click = true; });
    AdmobInterstitial ad;
    ad.Initialize("unit-i", "", Consent::Default);
    ad.LoadAd();
    ASSERT_TRUE(sdk::drain());
    // The SDK has finished, yet the adapter must not change state until the main loop runs the
    // event; settle() then makes the ad available.
    EXPECT_FALSE(ad.isAdLoaded()) << "the SDK's event waits for the main loop";
    settle();
    EXPECT_TRUE(ad.isAdLoaded());

    ad.ShowAd();
    settle();
    EXPECT_FALSE(ad.isAdLoaded());
    // An interstitial is used up once it has opened, so this second call must not reach the SDK;
    // the count of show calls stays at one.
    ad.ShowAd();  // opened and not reloaded: nothing to show
    settle();
    EXPECT_EQ(calls("admob", "show").size(), 1u);
    EXPECT_EQ(lines(), (Strings{"Admob Interstitial Ad Loaded", "Admob Interstitial Ad Shown", "User leaving application",
                                "Admob Interstitial Ad Closed"}));

    // The closed interstitial was destroyed and replaced, so the next load can succeed.
    ad.LoadAd();
    settle();
    EXPECT_TRUE(ad.isAdLoaded());
    EXPECT_EQ(calls("admob", "destroy").size(), 1u);
    // The first creation belongs to the initial ad, the second to the replacement made after
    // closing. The last load therefore goes to an object that has not been shown and is not marked
    // as ignored.
    EXPECT_EQ(calls("admob", "create").size(), 2u);
    EXPECT_FALSE(calls("admob", "load").back().contains("ignored"));
}

TEST_F(AdmobAdapters, FailedLoadsAreOnlyLoggedAndNotRetried) {
    profile("admob", "interstitial", [](sdk::Profile& p) { p.fill = 0; });
    profile("admob", "rewarded", [](sdk::Profile& p) { p.fill = 0; });
    profile("admob", "banner", [](sdk::Profile& p) {
        // Only the banner's error text is set, because its log line alone repeats what the SDK
        // reports; the other two log a fixed message.
        p.fill = 0;
        p.error = "Request Error: No ad to show.";
    });
    AdmobInterstitial interstitial;
    AdmobRewarded rewarded;
    AdmobBanner banner;
    interstitial.Initialize("i", "", Consent::Default);
    rewarded.Initialize("r", "", Consent::Default);
    banner.Initialize("b", "", Consent::Default);
    interstitial.LoadAd();
    // Settling after each request fixes the order of the failure lines, which are compared as one
    // list.
    settle();
    rewarded.LoadAd();
    settle();
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Top_Center);
    settle();
    EXPECT_EQ(lines(), (Strings{"Admob Interstitial Ad fail to load", "Admob Rewarded Video fail to load",
                                "Admob Banner failed to load with error: Request Error: No ad to show."}));
    EXPECT_FALSE(interstitial.isAdLoaded());
    EXPECT_FALSE(rewarded.isAdLoaded());
    // Three requests for three adapters: a retry after a failure would raise the number.
    EXPECT_EQ(calls("admob", "load").size(), 3u);
    EXPECT_EQ(sdk::admob::MobileAds::initialize_count(), 3) << "every adapter initialises the SDK";
}

TEST_F(AdmobAdapters, RevokedConsentAsksEveryRequestForNonPersonalisedAds) {
    engine::World world;
    Pelmora::register_types();
    // A native request needs a panel and widgets to fill. They are created once and reused in each
    // round, as only the extras of the requests are compared.
    auto panel = world.create_object("Panel");
    auto icon = world.create_object("Icon", panel.get())->add_component<engine::RawImage>();
    auto choices = world.create_object("Choices", panel.get())->add_component<engine::RawImage>();
    auto headline = world.create_object("Headline", panel.get())->add_component<engine::Text>();
    auto action = world.create_object("Action", panel.get())->add_component<engine::Text>();
    // Revoked has to come last: the check below finds its requests by their position among the
    // recorded loads.
    for (Consent consent : {Consent::Granted, Consent::Default, Consent::Revoked}) {
        AdmobInterstitial interstitial;
        AdmobRewarded rewarded;
        AdmobBanner banner;
        AdmobNativeAd native;
        interstitial.Initialize("i", "", consent);
        rewarded.Initialize("r", "", consent);
        banner.Initialize("b", "", consent);
        native.Initialize("n", "", consent);
        interstitial.LoadAd();
        rewarded.LoadAd();
        banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Bottom_Center);
        native.LoadAd(panel, icon, choices, headline, action);
        // The adapters are destroyed at the end of the round, so their answers must be dealt with
        // before that.
        settle();
    }
    const auto loads = calls("admob", "load");
    ASSERT_EQ(loads.size(), 12u);
    for (std::size_t i = 0; i < loads.size(); ++i) {
        // Three consents times four adapters give twelve loads. Positions 0 to 7 belong to Granted
        // and Default and carry no extras; 8 to 11 belong to Revoked, and each must carry npa as
        // the string "1".
        const auto expected = i >= 8 ? nlohmann::json{{"npa", "1"}} : nlohmann::json::object();
        EXPECT_EQ(loads[i]["extras"], expected) << loads[i].dump();
    }
}

TEST_F(AdmobAdapters, RewardedFlowsByWhatTheViewerDoes) {
    // One viewer behaviour with the exact log it must leave, the number of completed events, and
    // whether the ad may still count as loaded.
    struct Case {
        sdk::Viewer viewer;
        Strings lines;
        int completed;
        bool still_loaded;  // a shown ad is used up, whatever the viewer did
    };
    // Only finishing the video earns the reward. Skipping and closing early leave the same log
    // without the reward line, and a failed show logs neither opening nor closing.
    const std::vector<Case> cases = {
        {sdk::Viewer::finish,
         {"Admob Rewarded Video Loaded", "Admob Rewarded Video opened", "Admob Rewarded Video giving reward",
          "Admob Rewarded Video Closed"},
         1,
         false},
        {sdk::Viewer::skip, {"Admob Rewarded Video Loaded", "Admob Rewarded Video opened", "Admob Rewarded Video Closed"}, 0, false},
        {sdk::Viewer::close_early, {"Admob Rewarded Video Loaded", "Admob Rewarded Video opened", "Admob Rewarded Video Closed"}, 0, false},
        {sdk::Viewer::fail, {"Admob Rewarded Video Loaded", "Admob Rewarded Video fail to show"}, 0, false},
    };
    for (const auto& c : cases) {
        // Starts from the profile in force and changes the viewer alone, so its other settings
        // stay as they were.
        auto p = sdk::profile("admob", "rewarded");
        p.viewer = c.viewer;
        sdk::set_profile("admob", "rewarded", p);
        engine::log().clear();
        // Counters and log are reset for each case because the checks expect the numbers of a
        // single ad: one loaded event, and one or no completed event.
        completed_events = loaded_events = 0;
        AdmobRewarded ad;
        ad.Initialize("unit-r", "", Consent::Default);
        ad.LoadAd();
        settle();
        ad.ShowAd();
        settle();
        EXPECT_EQ(lines(), c.lines) << sdk::to_string(c.viewer);
        EXPECT_EQ(loaded_events, 1);
        EXPECT_EQ(completed_events, c.completed) << sdk::to_string(c.viewer);
        EXPECT_EQ(ad.isAdLoaded(), c.still_loaded) << sdk::to_string(c.viewer);
    }
}

// A banner has no separate show step for the caller: it appears as soon as its load succeeds. At
// most one view is held, so a new load first removes the old one.
TEST_F(AdmobAdapters, BannerIsShownWhenLoadedAndAReloadTakesTheOldViewDown) {
    AdmobBanner banner;
    banner.Initialize("unit-b", "", Consent::Default);
    banner.LoadAd(NT::BannerSize::SmartBanner, NT::BannerPosition::Bottom_Left);
    settle();
    ASSERT_TRUE(banner.bannerView);
    EXPECT_TRUE(banner.bannerView->is_visible());
    EXPECT_EQ(lines(), (Strings{"Admob Banner Loaded and showing Banner"}));
    auto created = calls("admob", "create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["size"], "smart_banner");
    EXPECT_EQ(created[0]["position"], "bottom_left");

    // Nothing is settled before the next two checks, so the old view must be hidden and destroyed
    // within LoadAd itself, not when the new banner arrives.
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Top_Right);
    EXPECT_EQ(calls("admob", "hide").size(), 1u) << "the earlier view is hidden";
    EXPECT_EQ(calls("admob", "destroy").size(), 1u) << "and destroyed before the new one exists";
    settle();
    banner.HideAd();
    EXPECT_FALSE(banner.bannerView);
    EXPECT_EQ(calls("admob", "destroy").size(), 2u);
    // The two lines are the loaded messages of the two banners.
    EXPECT_EQ(lines().size(), 2u) << "hiding logs nothing";
    banner.HideAd();  // nothing left to hide
    // Two hides in total, one for the reload and one for the first HideAd; with no view left, the
    // last call must not reach the SDK.
    EXPECT_EQ(calls("admob", "hide").size(), 2u);
}

// A loaded event can already be queued when its view is replaced. If the adapter acted on it, it
// would show the new view before that one has an ad.
TEST_F(AdmobAdapters, EventsOfAReplacedBannerViewAreDropped) {
    AdmobBanner banner;
    banner.Initialize("unit-b", "", Consent::Default);
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Top_Center);
    // Draining without running the queue is what leaves the event of the first view pending.
    ASSERT_TRUE(sdk::drain());  // the first view's loaded event waits on the main loop
    // The new view answers later, so only the old view's event is waiting.
    sdk::set_time_scale(1);
    profile("admob", "banner", [](sdk::Profile& p) { p.delay = 0.2; });
    banner.LoadAd(NT::BannerSize::Banner, NT::BannerPosition::Bottom_Center);
    // Runs just the work that is already queued. settle() would also wait for the new view's
    // answer and hide the difference between the two events.
    engine::main_thread_queue().run_pending();
    EXPECT_TRUE(lines().empty()) << "the old view's event must not show the new, unloaded view";
    EXPECT_TRUE(calls("admob", "show").empty());
    settle();
    // A single line after both loads: the one from the view that is still in place.
    EXPECT_EQ(lines(), (Strings{"Admob Banner Loaded and showing Banner"}));
    EXPECT_TRUE(banner.bannerView->is_visible());
}

// Work queued for the main loop can outlive its adapter. The pointer lets the test destroy the
// adapter between the SDK's answer and the moment the queue runs it.
TEST_F(AdmobAdapters, WorkForAnAdapterThatIsGoneIsDropped) {
    auto ad = std::make_unique<AdmobRewarded>();
    ad->Initialize("unit-r", "", Consent::Default);
    ad->LoadAd();
    ASSERT_TRUE(sdk::drain());
    ad.reset();
    engine::main_thread_queue().run_pending();  // would touch the destroyed adapter
    // Neither the loaded event nor the log line may appear, since both would come from the adapter
    // that was destroyed.
    EXPECT_EQ(loaded_events, 0);
    EXPECT_TRUE(lines().empty());
}

TEST_F(AdmobAdapters, BannerSizeAndPositionMapping) {
    using sdk::admob::AdPosition;
    AdmobBanner banner;
    EXPECT_EQ(banner.GetAdSizeAs<sdk::admob::AdSize>(NT::BannerSize::Banner), sdk::admob::AdSize::banner);
    EXPECT_EQ(banner.GetAdSizeAs<sdk::admob::AdSize>(NT::BannerSize::SmartBanner), sdk::admob::AdSize::smart_banner);
    // The six positions map one to one. The SDK names the centred ones plainly top and bottom,
    // while the corners keep their side.
    const std::vector<std::pair<NT::BannerPosition, AdPosition>> positions = {
        {NT::BannerPosition::Top_Center, AdPosition::top},
        {NT::BannerPosition::Top_Right, AdPosition::top_right},
        {NT::BannerPosition::Top_Left, AdPosition::top_left},
        {NT::BannerPosition::Bottom_Center, AdPosition::bottom},
        {NT::BannerPosition::Bottom_Right, AdPosition::bottom_right},
        {NT::BannerPosition::Bottom_Left, AdPosition::bottom_left},
    };
    for (auto [from, to] : positions) EXPECT_EQ(banner.GetAdPositionAs<AdPosition>(from), to);
}

// Follows one native ad from request to display: the panel stays hidden until the fill, then the
// widgets take over the ad's content, are registered with the SDK, and the panel is shown.
TEST_F(AdmobAdapters, NativeAdFillsTheWidgetsRegistersThemAndShowsThePanel) {
    Pelmora::register_types();
    engine::World world;
    auto panel = world.create_object("NativePanel");
    auto icon = world.create_object("Icon", panel.get())->add_component<engine::RawImage>();
    auto choices = world.create_object("Choices", panel.get())->add_component<engine::RawImage>();
    auto headline = world.create_object("Headline", panel.get())->add_component<engine::Text>();
    auto action = world.create_object("Action", panel.get())->add_component<engine::Text>();
    // Hidden at first, so that the panel being active later can only be the adapter's work.
    panel->set_active(false);

    AdmobNativeAd native;
    native.Initialize("unit-n", "", Consent::Default);
    native.LoadAd(panel, icon, choices, headline, action);
    EXPECT_FALSE(panel->active_self()) << "the panel stays as it is until an ad arrives";
    settle();
    EXPECT_TRUE(panel->active_self());
    ASSERT_TRUE(native.nativeAd);
    EXPECT_EQ(icon->texture, native.nativeAd->get_icon_texture());
    EXPECT_EQ(choices->texture, native.nativeAd->get_ad_choices_logo_texture());
    EXPECT_EQ(headline->text, native.nativeAd->get_headline_text());
    EXPECT_EQ(action->text, "Install");
    // Each registration is reduced to its role and object name, which checks the order as well as
    // that no widget is registered under another's role.
    Strings registered;
    for (const auto& r : calls("admob", "register"))
        registered.push_back(r["role"].get<std::string>() + " " + r["object"].get<std::string>());
    EXPECT_EQ(registered, (Strings{"icon Icon", "ad_choices Choices", "headline Headline", "call_to_action Action"}));
    EXPECT_EQ(lines(),
              (Strings{"Loading Admob Native Ad", "Admob Native Ad Loaded", "Showing Admob Native Ad", "Admob Native Ad Impression"}));

    // A second ad while the panel is up refills it and keeps it up.
    native.LoadAd(panel, icon, choices, headline, action);
    settle();
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(headline->text, native.nativeAd->get_headline_text());
    EXPECT_NE(headline->text, "");
    // The log still covers both loads, so a count of two shows that the second ad went through the
    // whole display step too.
    EXPECT_EQ(engine::log().count("Showing Admob Native Ad"), 2);

    native.HideAd();
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(lines().back(), "Hiding Admob Native Ad");
}

TEST_F(AdmobAdapters, NativeAdFailureLeavesThePanelHidden) {
    profile("admob", "native", [](sdk::Profile& p) { p.fill = 0; });
    Pelmora::register_types();
    engine::World world;
    auto panel = world.create_object("NativePanel");
    panel->set_active(false);
    AdmobNativeAd native;
    native.Initialize("unit-n", "", Consent::Default);
    // Empty widget references are enough here: without a fill there is no content to put into
    // them.
    native.LoadAd(panel, {}, {}, {}, {});
    settle();
    EXPECT_FALSE(panel->active_self());
    // Two lines only; the message for showing must be absent, as the panel was never due to
    // appear.
    EXPECT_EQ(lines(), (Strings{"Loading Admob Native Ad", "Admob Native Ad Failed to Load"}));
}

// Two things can happen between request and fill: the screen hides the ad, or the scene with the
// panel goes. One adapter runs through both, so the earlier hide must not stop the second request.
TEST_F(AdmobAdapters, NativeAdHiddenBeforeItsFillOrWhosePanelWentStaysHidden) {
    Pelmora::register_types();
    engine::World world;
    auto make_panel = [&] {
        auto panel = world.create_object("NativePanel");
        panel->set_active(false);
        return panel;
    };
    // The widgets are children of the panel, so destroying the panel takes them along, as a scene
    // change would.
    auto widgets = [&](const engine::Ref<engine::GameObject>& panel) {
        return std::tuple{world.create_object("Icon", panel.get())->add_component<engine::RawImage>(),
                          world.create_object("Choices", panel.get())->add_component<engine::RawImage>(),
                          world.create_object("Headline", panel.get())->add_component<engine::Text>(),
                          world.create_object("Action", panel.get())->add_component<engine::Text>()};
    };
    AdmobNativeAd native;
    native.Initialize("unit-n", "", Consent::Default);

    auto panel = make_panel();
    auto [icon, choices, headline, action] = widgets(panel);
    native.LoadAd(panel, icon, choices, headline, action);
    // The request is still out at this point. Its fill arrives in settle() and must not bring the
    // panel back up.
    native.HideAd();
    settle();
    EXPECT_FALSE(panel->active_self()) << "hidden before the fill";

    // The scene changes while the request is out: its panel and widgets are destroyed.
    // The fill is due a game second after the request, on a clock that only this test moves, so
    // it comes after the scene change however slowly the machine runs.
    profile("admob", "native", [](sdk::Profile& p) { p.delay = 1; });
    sdk::set_time_scale(1);
    sdk::use_game_clock(true);
    auto gone = make_panel();
    auto [gone_icon, gone_choices, gone_headline, gone_action] = widgets(gone);
    native.LoadAd(gone, gone_icon, gone_choices, gone_headline, gone_action);
    world.destroy(*gone);
    // The panel is removed as the frame completes, so the step is needed before the reference
    // reads as empty. The SDK's clock does not move with it, which keeps the fill waiting.
    world.step(1.0f / 60);
    ASSERT_FALSE(gone);
    // Clears the lines of the first half, so the checks below see only what the late fill causes.
    engine::log().clear();
    // One game second matches the delay of 1 set above: the fill falls due now, with the panel
    // already gone.
    sdk::advance_game_clock(1);
    settle();
    // The clock and the time scale belong to the SDK simulation, not to this adapter, so both are
    // put back once the fill has been handled.
    sdk::use_game_clock(false);
    sdk::set_time_scale(0);
    // The late fill is an expected event: it is reported by an ordinary line and must not raise an
    // error.
    EXPECT_EQ(engine::log().texts(engine::LogLevel::error), Strings{});
    const auto said = lines();
    // Searched for rather than compared as a whole list, because other lines about the same ad may
    // stand beside it.
    EXPECT_NE(std::find(said.begin(), said.end(), "Admob Native Ad dropped: its panel is gone"), said.end())
        << testing::PrintToString(said);
}

}  // namespace
