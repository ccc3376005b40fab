// The drawn eye's easing toward the game camera.

#include <gtest/gtest.h>

#include "platform/desktop/camera_smoother.h"

namespace {

using desktop::Pose;
using engine::Quaternion;
using engine::Vector3;

// Checks that the drawn eye is eased relative to the followed object and not in world space. Each
// update takes the camera's pose, the followed pose or none, and the frame time, and starts from
// what the previous update left, so the order of calls within a test matters.
TEST(CameraSmoother, ACameraRidingWithTheTrainNeitherLagsNorShakes) {
    desktop::CameraSmoother s;
    for (int frame = 0; frame < 120; ++frame) {
        // The train runs at 30 m/s along a curve; the camera sits 3 m up and 8 m ahead of it.
        const auto t = static_cast<float>(frame);
        const Pose train{{t * 0.5f, 0, t * 0.5f}, Quaternion::euler(0, t * 0.3f, 0)};
        const Pose camera{train.position + train.rotation * Vector3{0, 3, 8}, train.rotation};
        const Pose eye = s.update(camera, train, 1 / 60.0f);
        EXPECT_LT(engine::distance(eye.position, camera.position), 1e-3f) << "frame " << frame;
    }
}

TEST(CameraSmoother, AViewChangeGlidesAndSettles) {
    desktop::CameraSmoother s;
    const Pose train{{0, 0, 0}, {}};
    // The first update gives the smoother its starting view; the glide below begins from here.
    s.update({{0, 3, 8}, {}}, train, 1 / 60.0f);
    const Pose outer{{0, 10, -35}, Quaternion::euler(15, 0, 0)};
    const Pose first = s.update(outer, train, 1 / 60.0f);
    // The two views are about 43.6 m apart, so the first frame may cover at most some 13.6 m.
    EXPECT_GT(engine::distance(first.position, outer.position), 30) << "no jump on the first frame";
    Pose eye = first;
    for (int i = 0; i < 21; ++i) eye = s.update(outer, train, 1 / 60.0f);  // settle_seconds
    const float left = engine::distance(eye.position, outer.position) / engine::distance(Vector3{0, 3, 8}, outer.position);
    // After 22 frames in all, less than 6 percent of the way is left, about 2.6 m, yet the eye has
    // not snapped to the target.
    EXPECT_LT(left, 0.06f);
    EXPECT_GT(left, 0.0f);
}

TEST(CameraSmoother, FarJumpsAndAChangeOfFollowingAreTakenAtOnce) {
    desktop::CameraSmoother s;
    s.update({{0, 3, 8}, {}}, Pose{}, 1 / 60.0f);
    const Pose next_level{{3000, 3, 8}, {}};
    // Camera and train both move by 3000 m, so the offset between them stays {0, 3, 8}.
    EXPECT_EQ(s.update(next_level, Pose{{3000, 0, 0}, {}}, 1 / 60.0f).position, next_level.position) << "a teleport of the train's frame";
    const Pose menu{{0, 50, 0}, {}};
    EXPECT_EQ(s.update(menu, std::nullopt, 1 / 60.0f).position, menu.position) << "nothing followed any more";
    // Nothing was followed before this call either, so the 500 m distance alone has to cause the
    // jump.
    EXPECT_EQ(s.update({{500, 50, 0}, {}}, std::nullopt, 1 / 60.0f).position, Vector3(500, 50, 0));
}

}  // namespace
