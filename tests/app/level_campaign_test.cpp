// Every level of the shipped scene, as the menu can choose it: the autopilot wins it without
// running faster than the limit the instruments show, and a train driven flat out into the first
// station overruns its stop zone and fails. Levels from 11 on draw one of the four desert layouts;
// the seeds pick each of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autopilot.h"
#include "app/register_all.h"
#include "level/driving_instruments.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/rail/train_controller.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace {

struct Layout {
    int level_no;
    int seed;
    int layout;  // the level object the start step shows
};

void PrintTo(const Layout& l, std::ostream* os) { *os << "level " << l.level_no << " (layout " << l.layout << ")"; }

constexpr float dt = 1.0f / 60;

class LevelCampaign : public testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        app::register_all();
        state::GameManager_1_flags::level_no = GetParam().level_no;
        engine::WorldOptions options;
        options.assets = TRAINSIM_ASSETS_DIR;
        options.seed = static_cast<std::uint64_t>(GetParam().seed);
        options.repeatable_loading = true;
        world = std::make_unique<engine::World>(options);
        ASSERT_TRUE(world->scenes().load_now("Level"));
        frames(2);
        std::string shown;
        for (int n = 0; n <= 15; ++n)
            if (auto level = world->find_path("Levels/Level " + std::to_string(n)); level && level->active_self())
                shown += std::to_string(n);
        ASSERT_EQ(shown, std::to_string(GetParam().layout)) << "the level objects shown";
    }
    void TearDown() override { state::GameManager_1_flags::level_no = saved_level_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }
    [[nodiscard]] bool shown(const char* path) const {
        auto o = world->find_path(path);
        return o && o->active_in_hierarchy();
    }

    support::QuietLog quiet_log;
    std::unique_ptr<engine::World> world;

private:
    int saved_level_ = state::GameManager_1_flags::level_no;
};

TEST_P(LevelCampaign, AutopilotWinsWithinTheLimits) {
    app::Autopilot autopilot;
    auto success = world->find_path("Canvas/SuccessPanel"), fail = world->find_path("Canvas/FailPanel");
    ASSERT_TRUE(success && fail);
    engine::Ref<level::driving_instruments> instruments;  // both come up with the start button
    engine::Ref<rail::TrainController> train;
    float worst_excess = 0, worst_at = 0;
    for (int frame = 0; frame < 60 * 900 && !success->active_in_hierarchy() && !fail->active_in_hierarchy(); ++frame) {
        autopilot.step(*world);
        world->step(dt);
        if (!instruments) instruments = world->find_object_of_type<level::driving_instruments>();
        if (!train) train = world->find_object_of_type<rail::TrainController>();
        if (!instruments || !train) continue;
        const float excess = std::abs(train->speed_kmh()) - instruments->limit_kmh();
        if (excess > worst_excess) worst_excess = excess, worst_at = world->time().time();
    }
    EXPECT_TRUE(shown("Canvas/SuccessPanel")) << "won by " << world->time().time() << " s";
    EXPECT_FALSE(shown("Canvas/FailPanel"));
    // The boards give room to slow down for them: a careful driver never runs over a limit.
    EXPECT_LE(worst_excess, 3.0f) << "km/h over the limit at " << worst_at << " s";
}

TEST_P(LevelCampaign, OverrunAtTheFirstStationFails) {
    auto start = world->find_path("Canvas/StartPanel/START");
    ASSERT_TRUE(start);
    ASSERT_EQ(world->ui().click(*start), "");
    frames(1);
    world->input().set_key("e", true);
    frames(2);
    world->input().set_key("e", false);
    world->input().set_key("w", true);
    auto fail = world->find_path("Canvas/FailPanel");
    ASSERT_TRUE(fail);
    for (int frame = 0; frame < 60 * 300 && !fail->active_in_hierarchy(); ++frame) world->step(dt);
    world->input().set_key("w", false);
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    EXPECT_FALSE(shown("Canvas/SuccessPanel"));
    EXPECT_FALSE(world->find_object_of_type<rail::TrainController>()) << "the crash removes the train";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelCampaign,
                         testing::Values(Layout{1, 1, 1}, Layout{2, 1, 2}, Layout{3, 1, 3}, Layout{4, 1, 4}, Layout{5, 1, 5},
                                         Layout{6, 1, 6}, Layout{7, 1, 7}, Layout{8, 1, 8}, Layout{9, 1, 9}, Layout{10, 1, 10},
                                         Layout{11, 13, 11}, Layout{12, 6, 12}, Layout{13, 7, 13}, Layout{14, 1, 14}, Layout{15, 18, 13}),
                         [](const testing::TestParamInfo<Layout>& info) { return "Level" + std::to_string(info.param.level_no); });

}  // namespace
