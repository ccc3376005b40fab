// The faces drawn for each shape kind.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/mesh.h"

namespace {

using engine::Vector3;

// Checks the flat-shaded faces by geometry: they must lie within the shape, add up to its surface
// and be split by world size. This helper measures a flat face by fanning triangles out from its
// first corner, adding their cross products and halving the length of the sum.
float area(const desktop::Face& f) {
    Vector3 sum;
    for (std::size_t i = 1; i + 1 < f.corners.size(); ++i)
        sum += engine::cross(f.corners[i] - f.corners[0], f.corners[i + 1] - f.corners[0]);
    return sum.magnitude() / 2;
}

TEST(Mesh, ABoxIsCoveredByTilesOnItsSurface) {
    const Vector3 size{1, 2, 3};
    const desktop::Mesh m = desktop::shape_mesh("box", size, {4, 1, 1});
    EXPECT_TRUE(m.closed);
    float total = 0;
    for (const auto& f : m.faces) {
        total += area(f);
        for (const auto& p : f.corners) {
            EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
            EXPECT_LE(std::fabs(p.y), 1.0f + 1e-5f);
            EXPECT_LE(std::fabs(p.z), 1.5f + 1e-5f);
        }
    }
    // For 1 by 2 by 3 this is 2 * (2 + 6 + 3) = 22. Gaps between tiles would lower the sum and
    // overlaps raise it; the scale of 4 must not change it.
    EXPECT_NEAR(total, 2 * (1 * 2 + 2 * 3 + 1 * 3), 1e-3);
}

TEST(Mesh, APlaneIsSplitByItsWorldSize) {
    // The demo's ground: a unit plane scaled to 20 x 60 metres.
    const desktop::Mesh m = desktop::shape_mesh("plane", Vector3::one(), {20, 1, 60});
    EXPECT_FALSE(m.closed);
    // 20 m give 20 tiles and 60 m are capped at 48, so 960 faces.
    EXPECT_EQ(m.faces.size(), 20u * 48u) << "one-metre tiles, at most 48 along a side";
    for (const auto& f : m.faces)
        for (const auto& p : f.corners) EXPECT_EQ(p.y, 0);
    EXPECT_TRUE(desktop::shape_mesh("cone", Vector3::one()).faces.empty());
}

}  // namespace
