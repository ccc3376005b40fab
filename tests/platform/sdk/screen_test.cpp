// What the simulated networks put on screen, and the viewer's actions on it: a close before the
// end ends the show once (the timed end is dropped), an early close of a rewarded video is an
// unfinished show, watching to the end is a finished one, banners sit where they were asked.

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/admob/banner_view.h"
#include "platform/sdk/admob/interstitial_ad.h"
#include "platform/sdk/admob/rewarded_ad.h"
#include "platform/sdk/audiencenetwork/ad_view.h"
#include "platform/sdk/audiencenetwork/rewarded_video_ad.h"
#include "platform/sdk/orvix/advertisement.h"
#include "platform/sdk/profiles.h"
#include "platform/sdk/screen.h"
#include "sdk_fixture.h"

namespace {

using sdk::ShownFormat;
using sdk::ViewerAction;

// Adds ads that stay on screen long enough to be acted on, and helpers that read the screen and
// count deliveries.
class Screen : public SdkTest {
protected:
    /// Full-screen ads that stay `duration` real seconds unless the viewer acts.
    static void lasting(double duration) {
        // Replaces the fixture's scale of 0, under which a show would end without leaving the test
        // time to act on it.
        sdk::set_time_scale(1);
        for (const char* network : {"admob", "audiencenetwork", "orvix"})
            for (const char* format : {"interstitial", "rewarded"}) {
                auto p = sdk::profile(network, format);
                // Loading stays immediate, so just the time on screen costs real seconds.
                p.delay = 0;
                p.duration = duration;
                sdk::set_profile(network, format, p);
            }
    }
    static sdk::Shown only_shown() {
        auto now = sdk::shown();
        // EXPECT is used since ASSERT needs a function that returns void. The test therefore goes
        // on, and the next line must not call front() on an empty list.
        EXPECT_EQ(now.size(), 1u);
        return now.empty() ? sdk::Shown{} : now.front();
    }
    /// Sink entries that are deliveries named `event`.
    std::size_t events(const std::string& event) {
        std::size_t n = 0;
        // Entries without an "event" key, such as recorded operations, give an empty string and
        // are not counted. The comparison adds 0 or 1.
        for (auto& e : sunk()) n += e.value("event", "") == event;
        return n;
    }
};

TEST_F(Screen, AViewersCloseEndsAnInterstitialOnceAndItsTimedEndIsDropped) {
    lasting(0.3);
    sdk::admob::InterstitialAd ad("unit-i");
    ad.on_ad_closed().subscribe(note("closed"));
    ad.load_ad(sdk::admob::AdRequest::Builder().build());
    settle();
    ad.show();
    // The ad is on screen as soon as show() returns, so there is no wait before this.
    const auto shown = only_shown();
    EXPECT_EQ(shown.network, "admob");
    EXPECT_EQ(shown.format, ShownFormat::interstitial);
    EXPECT_EQ(shown.unit, "unit-i");
    EXPECT_DOUBLE_EQ(shown.duration, 0.3);
    EXPECT_FALSE(shown.link.empty());
    EXPECT_FALSE(sdk::act(shown.id, ViewerAction::watch_to_end)) << "an interstitial has nothing to watch to the end";
    EXPECT_TRUE(sdk::act(shown.id, ViewerAction::close));
    settle();
    EXPECT_TRUE(sdk::shown().empty());
    // The trace shows that the callback ran once, and the next check that the sink recorded one
    // delivery; a timed end that still fired would add a second.
    EXPECT_EQ(trace(), (std::vector<std::string>{"closed"}));
    EXPECT_EQ(events("closed"), 1u);
    EXPECT_FALSE(sdk::act(shown.id, ViewerAction::close)) << "gone";
}

TEST_F(Screen, ARewardedVideoClosedEarlyIsUnfinishedAndOneWatchedToTheEndIsFinished) {
    lasting(0.3);
    // What one viewer action must add to the counts, for both networks together.
    struct Case {
        ViewerAction action;
        std::size_t rewards;   // AdMob rewards, Audience Network server confirmations
        std::size_t refusals;  // Audience Network server refusals
    };
    // Closing and skipping count alike as unfinished: no reward and one refusal. Just watching to
    // the end gives a reward and a confirmation.
    for (const Case c : {Case{ViewerAction::close, 0, 1}, Case{ViewerAction::skip, 0, 1}, Case{ViewerAction::watch_to_end, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // The sink keeps its entries from one pass to the next, so the checks compare with the
        // counts at the start of the pass. In the third pass refusals start at 2 and must still be
        // 2 at the end.
        const auto rewards = events("user_earned_reward"), confirmations = events("did_succeed"), refusals = events("did_fail");
        const auto closes = events("closed") + events("did_close");
        // New ad objects for each pass, as the ones before have been loaded and shown.
        sdk::admob::RewardedAd admob("unit-r");
        sdk::audiencenetwork::RewardedVideoAd audience("placement-r");
        admob.load_ad(sdk::admob::AdRequest::Builder().build());
        audience.load_ad();
        settle();
        admob.show();
        audience.show();
        // A copy taken before acting, because each action takes an ad off the screen.
        const auto now = sdk::shown();
        ASSERT_EQ(now.size(), 2u);
        for (const auto& s : now) {
            EXPECT_EQ(s.format, ShownFormat::rewarded);
            EXPECT_TRUE(sdk::act(s.id, c.action));
        }
        settle();
        EXPECT_TRUE(sdk::shown().empty());
        EXPECT_EQ(events("user_earned_reward") - rewards, c.rewards);
        EXPECT_EQ(events("did_succeed") - confirmations, c.rewards);
        EXPECT_EQ(events("did_fail") - refusals, c.refusals);
        // One close from each network, whatever the action was, so the total goes from 4 to 6 in
        // the third pass.
        EXPECT_EQ(events("closed") + events("did_close") - closes, 2u);
    }
}

TEST_F(Screen, AnOrvixVideoClosedEarlyIsSkippedAndItsInterstitialClosedIsFinished) {
    lasting(0.3);
    // Keeps the finishes alone, as the placement and the result number. The test reads them after
    // settle(), when the deliveries have ended.
    struct Heard : sdk::orvix::Listener {
        void on_ready(const std::string&) override {}
        void on_error(const std::string&) override {}
        void on_start(const std::string&) override {}
        void on_finish(const std::string& p, sdk::orvix::ShowResult r) override {
            results.push_back(p + " " + std::to_string(static_cast<int>(r)));
        }
        std::vector<std::string> results;
    };
    auto heard = std::make_shared<Heard>();
    using sdk::orvix::Advertisement;
    Advertisement::initialize("1234567");
    Advertisement::add_listener(heard);
    Advertisement::load("video");
    Advertisement::load("rewardedVideo");
    settle();
    Advertisement::show("video");
    Advertisement::show("rewardedVideo");
    // Both ads are on screen together and get the same action, yet the interstitial reports 2 and
    // the rewarded video 1.
    for (const auto& s : sdk::shown()) EXPECT_TRUE(sdk::act(s.id, ViewerAction::close));
    settle();
    EXPECT_EQ(heard->results, (std::vector<std::string>{"video 2", "rewardedVideo 1"}));
}

TEST_F(Screen, BannersAreOnScreenWhereTheyWereAskedUntilHiddenAndTakeClicks) {
    sdk::admob::BannerView admob("unit-b", sdk::admob::AdSize::smart_banner, sdk::admob::AdPosition::top_right);
    admob.on_ad_leaving_application().subscribe(note("admob leaving"));
    // This banner needs no load_ad() call here; it is on screen once the deliveries are through.
    admob.show();
    auto view = sdk::audiencenetwork::AdView("placement-b", sdk::audiencenetwork::AdSize::banner_height_90);
    view.load_ad();
    settle();
    // The last argument is the x position, which comes back below as 160 with the alignment at_x.
    ASSERT_TRUE(view.show(sdk::audiencenetwork::AdPosition::bottom, 320, 160));
    const auto now = sdk::shown();
    ASSERT_EQ(now.size(), 2u);
    // Index 0 is the AdMob banner and index 1 the Audience Network one.
    EXPECT_EQ(now[0].banner.edge, sdk::BannerSpot::Edge::top);
    EXPECT_EQ(now[0].banner.align, sdk::BannerSpot::Align::right);
    EXPECT_EQ(now[0].banner.width, 0) << "a smart banner spans the width";
    EXPECT_EQ(now[1].banner.edge, sdk::BannerSpot::Edge::bottom);
    EXPECT_EQ(now[1].banner.align, sdk::BannerSpot::Align::at_x);
    EXPECT_EQ(now[1].banner.x, 160);
    EXPECT_EQ(now[1].banner.height, 90);
    // A click leaves the banner on screen and reaches the application as the leaving callback.
    EXPECT_TRUE(sdk::act(now[0].id, ViewerAction::click));
    EXPECT_FALSE(sdk::act(now[0].id, ViewerAction::close)) << "a banner is not closed by the viewer";
    settle();
    EXPECT_EQ(trace(), (std::vector<std::string>{"admob leaving"}));
    admob.hide();
    view.dispose();
    // Hiding and disposing take effect at once, so there is no wait before this check.
    EXPECT_TRUE(sdk::shown().empty());
}

}  // namespace
