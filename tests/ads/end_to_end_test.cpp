// The whole package against the threaded network simulators: the shipped configuration, the real
// adapters and the test screen, through the rewarded flow.

#include <gtest/gtest.h>

#include "ads/IconAd.h"
#include "ads/NativeAd.h"
#include "ads/PelmoraAdsMediation.h"
#include "ads/Test.h"
#include "ads/adpater/register_adapters.h"
#include "ads/base/AdapterClasses.h"
#include "ads/base/NetworkInitialization.h"
#include "ads/register_types.h"
#include "ads_fixture.h"
#include "platform/engine/log.h"
#include "platform/sdk/simulation.h"
#include "support/ad_stand_ins.h"
#include "support/log_lines.h"

namespace {

using namespace adtest;

// Gives each test reset simulators with time scale 0 and a reset package with the real adapters
// registered. The test adds the service and screen objects itself, then uses run_until() to
// alternate network delivery and world frames.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::reset();
        sdk::set_time_scale(0);
        Pelmora::register_types();
        support::reset_ad_package();
        Pelmora::Adpater::register_adapters();
        auto shipped = AdSequence::LoadFile(shipped_file());
        // Two shipped settings are overridden. Auto lets the service initialise within its first
        // frame, without a call from the test, and Full is needed because severities below error
        // are otherwise not written, while the test waits for log text.
        shipped->Init = NT::InitializiationType::Auto;
        shipped->logType = NT::LogLevel::Full;
        AdSequence::SetInstance(shipped);
        world = std::make_unique<engine::World>();
        engine::log().clear();
    }
    void TearDown() override {
        sdk::reset();
        world.reset();
        // The queue is shared by the whole process, so work left in it could run inside the next
        // test.
        engine::main_thread_queue().run_pending();  // drops what the gone adapters posted
        AdSequence::SetInstance(nullptr);
        support::reset_ad_package();
    }
    /// Frames until `done` holds, letting the simulators deliver in between; false after 600.
    bool run_until(const std::function<bool()>& done) {
        // At 1/60 s a frame, 600 frames are ten seconds of world time. The drain result is
        // ignored, since late events can still arrive in a later pass, and `done` is asked once
        // more after the last frame.
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) return true;
            (void)sdk::drain(std::chrono::seconds(2));
            world->step(1.0f / 60);
        }
        return done();
    }
    support::QuietLog quiet_log;
    std::unique_ptr<engine::World> world;
};

TEST_F(EndToEnd, RewardedButtonAppearsAndACompletedVideoGivesTheReward) {
    world->create_object("Ads")->add_component<Pelmora::PelmoraAdsMediation>();
    auto screen = world->create_object("Test screen")->add_component<::Test>();
    screen->rewardedButton = world->create_object("Rewarded button");
    auto icon = world->create_object("Icon");
    // The object is switched off before its components are added, so they do not begin on an
    // active object; the native one below is built the same way.
    icon->set_active(false);
    icon->add_component<engine::Image>();
    icon->add_component<IconAd>();
    screen->iconAd = icon;
    auto native = world->create_object("Native");
    native->set_active(false);
    native->add_component<NativeAd>()->RegisterObject = world->create_object("Panel", native.get());
    screen->nativeAd = native;
    world->step(1.0f / 60);
    ASSERT_TRUE(Pelmora::PelmoraAdsMediation::Instance->IsInitialized());
    // Without this check the wait below could succeed at once on a button that had never been
    // hidden.
    EXPECT_FALSE(screen->rewardedButton->active_self());

    screen->LoadAds();
    ASSERT_TRUE(run_until([&] { return screen->rewardedButton->active_self(); }));
    screen->ShowRewardedAds();
    // The reward arrives frames after the show call, so the test waits for its log line. Only then
    // must the button be hidden again.
    ASSERT_TRUE(run_until([] { return engine::log().contains("<color=green>Rewarded Completed Give Reward to user</color>"); }));
    EXPECT_FALSE(screen->rewardedButton->active_self());
    // This line names the network, showing that the reward came through the Admob adapter.
    EXPECT_TRUE(engine::log().contains("Admob Rewarded Video giving reward"));
}

}  // namespace
