// The meshes models and shapes are drawn with.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/models/model_library.h"

namespace {

using desktop::Look;
using desktop::MeshData;
using engine::Vector3;

Vector3 at(const MeshData& m, std::uint32_t i) { return {m.vertices[i].position[0], m.vertices[i].position[1], m.vertices[i].position[2]}; }

/// Every triangle of a closed convex mesh centred on the origin faces away from the origin.
void expect_outward(const MeshData& m, const char* what) {
    ASSERT_FALSE(m.empty()) << what;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = at(m, m.indices[t]), b = at(m, m.indices[t + 1]), c = at(m, m.indices[t + 2]);
        const Vector3 n = engine::cross(b - a, c - a);
        if (n.sqr_magnitude() < 1e-10f) continue;   // the poles of a sphere
        EXPECT_GT(engine::dot(n, a + b + c), 0) << what << ": triangle " << t / 3 << " faces inward";
    }
}

TEST(Meshes, PrimitivesFaceOutwardWithUnitNormals) {
    for (const char* kind : {"box", "cylinder", "sphere"}) {
        const MeshData m = desktop::shape_mesh(kind, {2, 3, 4}, {1, 1, 1, 1});
        expect_outward(m, kind);
        for (const auto& v : m.vertices) EXPECT_NEAR(Vector3(v.normal[0], v.normal[1], v.normal[2]).magnitude(), 1.0f, 1e-4f) << kind;
    }
    const MeshData plane = desktop::shape_mesh("plane", {10, 0, 10}, {1, 1, 1, 1});
    ASSERT_EQ(plane.indices.size(), 6u);
    EXPECT_GT(plane.vertices[0].normal[1], 0.99f) << "a plane faces up";
    EXPECT_TRUE(desktop::shape_mesh("teapot", {1, 1, 1}, {1, 1, 1, 1}).empty());
}

TEST(Meshes, AppendMovesTurnsAndScales) {
    MeshData unit;
    desktop::build::box(unit, {}, {1, 1, 1}, {1, 1, 1, 1});
    MeshData moved;
    moved.append(unit, engine::Quaternion::angle_axis(90, Vector3::up()), {10, 0, 0}, {2, 1, 1});
    ASSERT_EQ(moved.vertices.size(), unit.vertices.size());
    for (const auto& v : moved.vertices) {
        // Scaled to 2 along x, then turned a quarter: the long side lies along z.
        EXPECT_NEAR(std::fabs(v.position[0] - 10), 0.5f, 1e-4f);
        EXPECT_NEAR(std::fabs(v.position[2]), 1.0f, 1e-4f);
    }
}

TEST(Models, EveryNamedModelBuildsValidParts) {
    for (const char* name : {"locomotive", "wagon", "headlamp", "cabin_lamp", "fragment", "track", "points", "platform", "stop_marker", "signal",
                             "speed_board", "tree", "drift", "building", "road", "car", "pedestrian"}) {
        ASSERT_TRUE(desktop::known_model(name)) << name;
        const auto parts = desktop::build_model(name, {3, 3.5f, 20}, "30");
        ASSERT_FALSE(parts.parts().empty()) << name;
        for (const auto& p : parts.parts()) {
            EXPECT_FALSE(p.mesh.empty()) << name;
            for (auto i : p.mesh.indices) ASSERT_LT(i, p.mesh.vertices.size()) << name;
        }
    }
    EXPECT_FALSE(desktop::known_model("spaceship"));
    EXPECT_TRUE(desktop::build_model("spaceship", {1, 1, 1}, "").parts().empty());
    const auto fragment = desktop::build_model("fragment", {1, 2, 3}, "");
    expect_outward(fragment.parts().front().mesh, "fragment");
}

TEST(Models, SignalLampsShowTheAspectAndBoardsCarryTheirNumber) {
    const auto signal = desktop::build_model("signal", {0.5f, 6, 0.5f}, "");
    int red = 0, green = 0;
    for (const auto& p : signal.parts()) {
        if (p.look.kind != Look::Kind::lamp) continue;
        // Switched off (stop): red shows its colour and green is dark; switched on, the other way.
        if (p.look.lamp(false).r > 0.9f) ++red;
        if (p.look.lamp(true).g > 0.9f) ++green;
        EXPECT_NE(p.look.lamp(false), p.look.lamp(true)) << "each lamp changes with the switch";
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 1);

    bool numbered = false;
    const auto board = desktop::build_model("speed_board", {1.2f, 1.2f, 0.1f}, "50");
    for (const auto& p : board.parts()) numbered = numbered || p.look.texture == "board_50";
    EXPECT_TRUE(numbered);
}

TEST(Models, VehiclesAndBuildingsTakeTheModelsPaint) {
    for (const char* name : {"locomotive", "wagon", "car", "pedestrian", "building"}) {
        bool painted = false;
        const auto model = desktop::build_model(name, {3, 3.5f, 20}, "");
        for (const auto& p : model.parts()) painted = painted || p.look.kind == Look::Kind::painted;
        EXPECT_TRUE(painted) << name;
    }
}

}  // namespace
