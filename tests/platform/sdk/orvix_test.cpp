/*
 * Drives the simulated orvix client through its static Advertisement interface and compares what a
 * listener hears, which banner callbacks run, and which operations reach the fixture's event sink.
 * A test sets the profile of an ad format first, then loads, waits with settle(), shows and waits
 * again. The waits matter because results arrive as deliveries, and an ad must be ready before it
 * can be shown. The profile decides whether a load is filled and how the show ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/orvix/advertisement.h"
#include "platform/sdk/profiles.h"
#include "sdk_fixture.h"

namespace {

using namespace sdk::orvix;
using Strings = std::vector<std::string>;

// Turns each callback into one line of text, so a test can compare the calls and their order at
// once. The lock guards the lines because callbacks may run on another thread than the test's.
class Heard : public Listener {
public:
    void on_ready(const std::string& p) override { add("ready " + p); }
    void on_error(const std::string& m) override { add("error " + m); }
    void on_start(const std::string& p) override { add("start " + p); }
    void on_finish(const std::string& p, ShowResult r) override { add("finish " + p + " " + std::to_string(static_cast<int>(r))); }
    Strings lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    void add(std::string s) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(s));
    }
    std::mutex mutex_;
    Strings lines_;
};

class OrvixSim : public SdkTest {
protected:
    // The base call comes first: it resets the simulation and installs the sink, so the initialize
    // below is recorded there.
    void SetUp() override {
        SdkTest::SetUp();
        Advertisement::initialize("1234567");
        Advertisement::add_listener(heard);
    }
    // Reads the whole profile, lets the caller change it and stores it back, so fields the caller
    // leaves alone keep their values.
    static void set(const char* format, auto change) {
        auto p = sdk::profile("orvix", format);
        change(p);
        sdk::set_profile("orvix", format, p);
    }
    // The owning reference to the listener, which a test can drop to see what the client does
    // without it.
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(OrvixSim, ListenersHearEveryPlacementAndShowUsesTheReadyAd) {
    set("rewarded", [](sdk::Profile& p) { p.viewer = sdk::Viewer::skip; });
    Advertisement::load("video");
    Advertisement::load("rewardedVideo");
    settle();
    EXPECT_TRUE(Advertisement::is_ready("video"));
    EXPECT_TRUE(Advertisement::is_ready("rewardedVideo"));
    Advertisement::show("video");
    // Waiting here puts the finish of the first show before the start of the second one.
    settle();
    Advertisement::show("rewardedVideo");
    // The show uses up the ad at once, before any delivery has been waited for.
    EXPECT_FALSE(Advertisement::is_ready("rewardedVideo"));
    Advertisement::show("rewardedVideo");  // not ready: nothing
    settle();
    // "video" follows the interstitial profile, so the rewarded viewer's skip does not touch it
    // and it finishes with 2, while "rewardedVideo" gives 1.
    EXPECT_EQ(heard->lines(), (Strings{"ready video", "ready rewardedVideo", "start video", "finish video 2", "start rewardedVideo",
                                       "finish rewardedVideo 1"}));
    EXPECT_EQ(ops("show").back()["ignored"], "not ready");
}

TEST_F(OrvixSim, RewardedViewerGivesTheShowResult) {
    const std::vector<std::pair<sdk::Viewer, std::string>> cases = {
        {sdk::Viewer::finish, "finish rewardedVideo 2"},
        {sdk::Viewer::skip, "finish rewardedVideo 1"},
        {sdk::Viewer::close_early, "finish rewardedVideo 1"},
        {sdk::Viewer::fail, "finish rewardedVideo 0"},
    };
    for (const auto& [viewer, last] : cases) {
        set("rewarded", [v = viewer](sdk::Profile& p) { p.viewer = v; });
        Advertisement::load("rewardedVideo");
        settle();
        Advertisement::show("rewardedVideo");
        settle();
        // The listener gathers lines over all the cases, so just the last one belongs to this
        // show.
        EXPECT_EQ(heard->lines().back(), last);
    }
}

TEST_F(OrvixSim, NoFillAndAForgottenListener) {
    set("interstitial", [](sdk::Profile& p) {
        // A fill of 0 leaves every load of this format without an ad, and the error text goes to
        // the listener as it stands.
        p.fill = 0;
        p.error = "no fill for video";
    });
    Advertisement::load("video");
    settle();
    EXPECT_EQ(heard->lines(), (Strings{"error no fill for video"}));
    std::weak_ptr<Heard> weak = heard;
    heard.reset();
    // This load has its outcome delivered when the listener is already gone.
    Advertisement::load("video");
    settle();
    EXPECT_TRUE(weak.expired()) << "the client does not keep a listener alive";
}

TEST_F(OrvixSim, MetadataAndInitialisationAreRecorded) {
    MetaData gdpr("gdpr");
    gdpr.set("consent", "false");
    Advertisement::set_meta_data(gdpr);
    EXPECT_TRUE(Advertisement::is_initialized());
    EXPECT_EQ(Advertisement::initialize_count(), 1);
    EXPECT_EQ(Advertisement::meta_data_count(), 1);
    EXPECT_EQ(Advertisement::last_meta_data().values().at("consent"), "false");
    auto sent = ops("set_meta_data");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["category"], "gdpr");
    EXPECT_EQ(sent[0]["values"]["consent"], "false");
    EXPECT_EQ(ops("initialize")[0]["game_id"], "1234567");
}

TEST_F(OrvixSim, BannerCallbacksRemovedBeforeTheyFireAreNotCalled) {
    set("banner", [](sdk::Profile& p) { p.click = true; });
    auto load = std::make_shared<BannerLoadOptions>();
    load->load_callback.set(note("loaded"));
    Advertisement::Banner::set_position(BannerPosition::top_right);
    Advertisement::Banner::load("banner", load);
    settle();
    auto shown = std::make_shared<BannerOptions>();
    shown->show_callback.subscribe(note("shown"));
    // The profile asks for a click, so this callback would run if it were still subscribed when
    // the banner is shown.
    const int click = shown->click_callback.subscribe(note("clicked"));
    shown->click_callback.unsubscribe(click);
    Advertisement::Banner::show("banner", shown);
    settle();
    EXPECT_TRUE(Advertisement::Banner::is_visible());
    // Subscribing after the show still works, as the banner uses this same options object.
    shown->hide_callback.subscribe(note("hidden"));
    // Passing true destroys the banner as well as hiding it, which is why the show below is
    // ignored.
    Advertisement::Banner::hide(true);
    settle();
    EXPECT_FALSE(Advertisement::Banner::is_visible());
    EXPECT_EQ(trace(), (Strings{"loaded", "shown", "hidden"}));
    EXPECT_EQ(ops("banner_show")[0]["position"], "top_right");
    Advertisement::Banner::show("banner", shown);  // destroyed: must be loaded again
    EXPECT_EQ(ops("banner_show").back()["ignored"], "not loaded");
}

}  // namespace
