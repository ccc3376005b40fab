// The chase camera settles above and behind, or in front of, its target and faces it.

#include <gtest/gtest.h>

#include <string>

#include "level/camera_fellow.h"
#include "level/register_types.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/rail/register_types.h"

namespace {

using engine::Vector3;

// The two options vary independently, and all four combinations must reach the same kind of
// resting place.
struct ChaseCase {
    const char* name;
    bool follow_behind, smooth_rotation;
};

class CameraFellow : public testing::TestWithParam<ChaseCase> {
protected:
    CameraFellow() {
        rail::register_types();
        level::register_types();
        engine::log().set_terminal(false);
        engine::log().clear();
    }
    engine::World world;
};

// The first frame shows that the camera moves gradually; many more then show where it comes to
// rest. Position, view direction and side are checked separately, as a camera could stand in the
// right spot and still look the wrong way.
TEST_P(CameraFellow, SettlesAtItsPlaceAndFacesTheTarget) {
    const auto& c = GetParam();
    auto target = world.create_object("Train");
    target->transform().set_position({3, 0, 4});
    // Turned by 30 degrees so that the target's own axes differ from the world's; an offset
    // applied along world axes would miss the wanted point.
    target->transform().set_euler_angles({0, 30, 0});
    auto chase = world.create_object("ChaseCamera")->add_component<level::camera_fellow>();
    chase->target = target;
    chase->distance = 6;
    chase->height = 2;
    chase->followBehind = c.follow_behind;
    chase->smoothRotation = c.smooth_rotation;

    world.step(1.0f / 60);
    // The offset is in the target's local space: 2 up, and 6 back or 6 forward depending on the
    // case.
    const Vector3 wanted = target->transform().transform_point({0, 2, c.follow_behind ? -6.0f : 6.0f});
    const float first = engine::distance(chase->transform().position(), wanted);
    EXPECT_GT(first, 0.5f) << "eases, does not jump";
    // 600 frames are ten seconds of game time, enough for the easing to come within a thousandth
    // of its goal.
    for (int i = 0; i < 600; ++i) world.step(1.0f / 60);

    const auto& t = chase->transform();
    EXPECT_LT(engine::distance(t.position(), wanted), 1e-3f) << t.position().to_string();
    const Vector3 to_target = (target->transform().position() - t.position()).normalized();
    EXPECT_LT(engine::distance(t.forward(), to_target), 1e-3f) << "faces the target";
    // Projecting on the target's forward direction drops the height, as the target is only turned
    // about the vertical axis. What remains is the signed distance: -6 behind, 6 in front.
    const float along = engine::dot(t.position() - target->transform().position(), target->transform().forward());
    EXPECT_NEAR(along, c.follow_behind ? -6 : 6, 1e-3f);
    for (const auto& l : engine::log().lines()) EXPECT_NE(l.level, engine::LogLevel::error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(CameraFellow, CameraFellow,
                         testing::Values(ChaseCase{"BehindSmooth", true, true}, ChaseCase{"BehindSnapped", true, false},
                                         ChaseCase{"InFrontSmooth", false, true}, ChaseCase{"InFrontSnapped", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera holds a reference to an object that disappears while it follows. It must then stop
// moving and log no error.
TEST(CameraFellowTarget, ARemovedTargetLeavesTheCameraWhereItIs) {
    rail::register_types();
    level::register_types();
    engine::log().set_terminal(false);
    engine::log().clear();
    engine::World world;
    auto target = world.create_object("Train");
    auto chase = world.create_object("ChaseCamera")->add_component<level::camera_fellow>();
    chase->target = target;
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    world.destroy(*target);
    world.step(1.0f / 60);  // removed at the end of this frame
    // Taken only after the target is gone, so movement from the last following frames does not
    // count.
    const Vector3 before = chase->transform().position();
    for (int i = 0; i < 10; ++i) world.step(1.0f / 60);
    EXPECT_EQ(chase->transform().position(), before);
    for (const auto& l : engine::log().lines()) EXPECT_NE(l.level, engine::LogLevel::error) << l.text;
}

}  // namespace
