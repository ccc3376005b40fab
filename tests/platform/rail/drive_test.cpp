// One run driven only by keys: up to speed, a stop, backing up, the routed branch and off the end.

#include "platform/engine/input.h"
#include "platform/rail/player_input.h"
#include "rail_fixture.h"

namespace {

using namespace rail_test;

// One train is driven by keys alone along 400 m of main line, through a junction and off the end
// of the right branch. Each stage starts from the position and speed the last one left, so their
// order matters.
TEST_F(RailTest, KeysDriveATrainOverTheRoutedBranchAndOffTheEnd) {
    auto main_line = piece("Main", {{0, 0, 0}, {0, 0, 400}});
    auto left = piece("Left", {{0, 0, 400}, {-20, 0, 460}});
    auto right = piece("Right", {{0, 0, 400}, {20, 0, 460}});
    auto junction = world.create_object("Junction")->add_component<rail::Junction>();
    auto guide_left = world.create_object("GuideLeft"), guide_right = world.create_object("GuideRight");
    // Only the right guide stays active, and that is what routes the train to the right branch.
    guide_left->set_active(false);
    junction->branches = {{left, guide_left}, {right, guide_right}};
    main_line->junction = junction;
    auto t = train(main_line, 50);
    t.object->add_component<rail::PlayerInput>();
    auto& c = *t.controller;
    c.max_speed = 60;
    auto& input = world.input();
    // Steps at 60 frames a second until the condition holds or the limit in seconds runs out, then
    // reports whether it holds.
    auto until = [&](auto done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) world.step(1.0f / 60);
        return done();
    };

    input.set_key("e", true);
    run(0.1f);
    input.set_key("e", false);
    input.set_key("w", true);
    ASSERT_TRUE(until([&] { return c.speed_kmh() > 59.9f; }, 30)) << "reaches the maximum speed";
    run(2);
    EXPECT_LE(c.speed_kmh(), 60);
    input.set_key("w", false);
    input.set_key("space", true);
    ASSERT_TRUE(until([&] { return c.speed == 0; }, 20)) << "brakes to a stop";
    input.set_key("space", false);
    // About 320 m along: the run-up and the braking both fit before the junction at 400 m.
    const float stopped_at = t.position().z;

    input.set_key("s", true);
    run(4);
    EXPECT_LT(c.speed, -2) << "reverses";
    EXPECT_LT(t.position().z, stopped_at);
    input.set_key("s", false);

    input.set_key("w", true);
    ASSERT_TRUE(until([&] { return c.current_track() == right; }, 60)) << "takes the routed branch";
    EXPECT_TRUE(until([&] { return !t.left->onRails && !t.right->onRails; }, 20)) << "leaves the rails at the end";
    EXPECT_FALSE(c.on_track());
    EXPECT_TRUE(t.left->grounded);
    // The right branch ends at x = 20, so a larger x means the locomotive went past the last
    // waypoint.
    EXPECT_GT(t.position().x, 20);
}

}  // namespace
