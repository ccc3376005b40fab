// The camera projection: where world points land on the screen, and what the near plane cuts.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/projection.h"

namespace {

using desktop::View;
using engine::Quaternion;
using engine::Vector3;

// The demo scene's camera: raised, pulled back and looking down, so the test is not fooled by an
// identity rotation.
View demo_view() {
    View v;
    v.position = {0, 6, -12};
    v.rotation = Quaternion::euler(20, 0, 0);
    v.width = 1280;
    v.height = 720;
    return v;
}

Vector3 forward_of(const View& v) { return v.rotation * Vector3::forward(); }

TEST(Projection, APointOnTheViewAxisLandsInTheScreenCentre) {
    const View v = demo_view();
    for (float d : {0.5f, 10.0f, 900.0f}) {
        const auto at = v.project(v.position + forward_of(v) * d);
        ASSERT_TRUE(at) << d;
        EXPECT_NEAR(at->x, 640, 1e-2) << d;
        EXPECT_NEAR(at->y, 360, 1e-2) << d;
    }
}

TEST(Projection, RightIsRightAndUpIsUpOnTheScreen) {
    const View v = demo_view();
    const Vector3 ahead = v.position + forward_of(v) * 10;
    const auto right = v.project(ahead + v.rotation * Vector3::right());
    const auto up = v.project(ahead + v.rotation * Vector3::up());
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, 640);
    EXPECT_NEAR(right->y, 360, 1e-2);
    EXPECT_LT(up->y, 360);   // screen y grows downward
    EXPECT_NEAR(up->x, 640, 1e-2);
}

TEST(Projection, TheVerticalFieldOfViewSpansTheScreenHeight) {
    View v;   // at the origin, looking along +z
    v.field_of_view = 60;
    const float half = 30.0f * 3.14159265f / 180;
    const auto top = v.project({0, std::tan(half) * 5, 5});
    const auto bottom = v.project({0, -std::tan(half) * 5, 5});
    ASSERT_TRUE(top && bottom);
    EXPECT_NEAR(top->y, 0, 1e-2);
    EXPECT_NEAR(bottom->y, 720, 1e-2);
}

TEST(Projection, PointsBehindTheCameraOrBeforeTheNearPlaneAreCulled) {
    const View v = demo_view();
    const Vector3 f = forward_of(v);
    EXPECT_FALSE(v.project(v.position - f * 5));
    EXPECT_FALSE(v.project(v.position + f * (v.near_clip * 0.5f)));
    EXPECT_FALSE(v.project(v.position));
    EXPECT_TRUE(v.project(v.position + f * (v.near_clip * 1.01f)));
}

TEST(ClipNear, KeepsThePartInFrontOfTheNearPlane) {
    const float near = 1;
    // A square from z = -1 to z = 3: half of it lies before the plane.
    const std::vector<Vector3> square{{-1, 0, -1}, {1, 0, -1}, {1, 0, 3}, {-1, 0, 3}};
    const auto clipped = desktop::clip_near(square, near);
    ASSERT_EQ(clipped.size(), 4u);
    float min_z = 1e9f, max_z = -1e9f;
    for (const auto& p : clipped) {
        min_z = std::min(min_z, p.z);
        max_z = std::max(max_z, p.z);
    }
    EXPECT_FLOAT_EQ(min_z, near);
    EXPECT_FLOAT_EQ(max_z, 3);

    EXPECT_EQ(desktop::clip_near(square, -5), square) << "wholly in front: unchanged";
    EXPECT_TRUE(desktop::clip_near(square, 4).empty()) << "wholly behind: nothing left";
    // One corner in front turns a triangle into a smaller triangle.
    EXPECT_EQ(desktop::clip_near({{0, 0, 0}, {1, 0, 0}, {0, 0, 2}}, near).size(), 3u);
}

}  // namespace
