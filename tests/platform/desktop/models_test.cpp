// The meshes models and shapes are drawn with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/desktop/gl/quad_batch.h"
#include "platform/desktop/models/model_library.h"
#include "platform/desktop/sky_look.h"
#include "platform/desktop/static_batches.h"

namespace {

using desktop::Look;
using desktop::MeshData;
using engine::Vector3;

// Checks the mesh data behind shapes, models, the sky and batched tiles without drawing any of it.
// The tests look at vertices and indices directly: winding, normals, index ranges, texture
// coordinates, and the look attached to each model part. Two helpers serve the winding checks,
// this one turning a vertex's position into a vector. The last test does the same for widgets,
// asking which gathered rectangles are solid enough to hide the scene.
Vector3 at(const MeshData& m, std::uint32_t i) { return {m.vertices[i].position[0], m.vertices[i].position[1], m.vertices[i].position[2]}; }

/// Every triangle of a closed convex mesh centred on the origin faces away from the origin.
void expect_outward(const MeshData& m, const char* what) {
    // Fatal only for this helper: it returns early, and the calling test carries on.
    ASSERT_FALSE(m.empty()) << what;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = at(m, m.indices[t]), b = at(m, m.indices[t + 1]), c = at(m, m.indices[t + 2]);
        // The sum of the corners points from the origin to the triangle's centre, so a positive
        // dot product means the winding faces outward. This holds only while the origin is inside
        // the convex shape.
        const Vector3 n = engine::cross(b - a, c - a);
        // Triangles with two corners at one point have no area and so no direction to test.
        if (n.sqr_magnitude() < 1e-10f) continue;  // the poles of a sphere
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
    // Six indices are two triangles, so a plane is a single quad whatever its size.
    ASSERT_EQ(plane.indices.size(), 6u);
    EXPECT_GT(plane.vertices[0].normal[1], 0.99f) << "a plane faces up";
    EXPECT_TRUE(desktop::shape_mesh("teapot", {1, 1, 1}, {1, 1, 1, 1}).empty());
}

TEST(Meshes, AppendMovesTurnsAndScales) {
    MeshData unit;
    desktop::build::box(unit, {}, {1, 1, 1}, {1, 1, 1, 1});
    MeshData moved;
    // The order is scale, turn, move. Moving before the turn would swing the offset of 10 round
    // the origin as well.
    moved.append(unit, engine::Quaternion::angle_axis(90, Vector3::up()), {10, 0, 0}, {2, 1, 1});
    ASSERT_EQ(moved.vertices.size(), unit.vertices.size());
    for (const auto& v : moved.vertices) {
        // Scaled to 2 along x, then turned a quarter: the long side lies along z.
        EXPECT_NEAR(std::fabs(v.position[0] - 10), 0.5f, 1e-4f);
        EXPECT_NEAR(std::fabs(v.position[2]), 1.0f, 1e-4f);
    }
}

TEST(Models, EveryNamedModelBuildsValidParts) {
    for (const char* name : {"locomotive", "wagon", "headlamp", "cabin_lamp", "fragment", "track", "points", "platform", "stop_marker",
                             "signal", "speed_board", "tree", "drift", "building", "road", "car", "pedestrian"}) {
        ASSERT_TRUE(desktop::known_model(name)) << name;
        // One size and label serve every model, so only validity is checked here, not proportions.
        const auto parts = desktop::build_model(name, {3, 3.5f, 20}, "30");
        ASSERT_FALSE(parts.parts().empty()) << name;
        for (const auto& p : parts.parts()) {
            EXPECT_FALSE(p.mesh.empty()) << name;
            // An index past the vertices would read outside the vertex data when drawn. The check
            // is fatal, so one bad model does not flood the output.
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
        // Poles and other parts that are not lamps do not change with the switch and would fail
        // the inequality below.
        if (p.look.kind != Look::Kind::lamp) continue;
        // Switched off (stop): red shows its colour and green is dark; switched on, the other way.
        if (p.look.lamp(false).r > 0.9f) ++red;
        if (p.look.lamp(true).g > 0.9f) ++green;
        EXPECT_NE(p.look.lamp(false), p.look.lamp(true)) << "each lamp changes with the switch";
    }
    // Exactly one lamp may be bright in each state: two would show a mixed aspect, and none a dark
    // signal.
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 1);

    bool numbered = false;
    const auto board = desktop::build_model("speed_board", {1.2f, 1.2f, 0.1f}, "50");
    // The label passed to build_model() ends up in the texture's name, so "50" gives "board_50".
    for (const auto& p : board.parts()) numbered = numbered || p.look.texture == "board_50";
    EXPECT_TRUE(numbered);
}

TEST(Models, VehiclesAndBuildingsTakeTheModelsPaint) {
    for (const char* name : {"locomotive", "wagon", "car", "pedestrian", "building"}) {
        bool painted = false;
        const auto model = desktop::build_model(name, {3, 3.5f, 20}, "");
        // One painted part is enough; the other parts may keep looks of their own.
        for (const auto& p : model.parts()) painted = painted || p.look.kind == Look::Kind::painted;
        EXPECT_TRUE(painted) << name;
    }
}

TEST(Models, TrackSleepersAreSolidNearTheEyeAndATextureBeyond) {
    const auto track = desktop::build_model("track", {3, 0.5f, 20}, "");
    const desktop::MeshPart* solid = nullptr;
    const desktop::MeshPart* marks = nullptr;
    for (const auto& p : track.parts()) {
        // A limit above zero marks the part meant for short distances, here the solid sleepers.
        if (p.look.within > 0) solid = &p;
        if (p.look.kind == Look::Kind::darken) marks = &p;
    }
    ASSERT_TRUE(solid && marks);
    EXPECT_EQ(marks->look.texture, "sleepers");
    // One repeat of the texture a sleeper (three faces, six indices each).
    float repeats = 0;
    for (const auto& v : marks->mesh.vertices) repeats = std::max(repeats, v.uv[1]);
    // Three faces of six indices make 18 a sleeper. Should the solid sleeper gain or lose a face,
    // this divisor has to change too.
    const std::size_t sleepers = solid->mesh.indices.size() / 18;
    // Equal counts keep the drawn marks in step with the solid sleepers, so the two line up where
    // one gives way to the other.
    EXPECT_FLOAT_EQ(repeats, static_cast<float>(sleepers));
}

TEST(Batching, TilesTakeEveryTriangleOnceAndKeepSharedCorners) {
    MeshData strip;  // quads 5 m long along z from z = 0 to 60, relative to an origin at z = 100
    for (int i = 0; i < 12; ++i) {
        const float z = 5.0f * static_cast<float>(i);
        // Each quad brings four corners and six indices, so the strip holds 48 vertices and 72
        // indices.
        desktop::build::quad(strip, {-1, 0, z}, {-1, 0, z + 5}, {1, 0, z + 5}, {1, 0, z}, {1, 1, 1, 1});
    }
    std::map<std::pair<int, int>, MeshData> tiles;
    // With the origin at z = 100 the strip lies from 100 to 160 in the world. Tiles of 20 m give
    // the z keys 5, 6 and 7, hence three tiles; without the origin the keys would start at 0.
    desktop::cut_into_tiles(strip, {0, 0, 100}, 20, tiles);
    ASSERT_EQ(tiles.size(), 3u);
    std::size_t indices = 0;
    for (const auto& [key, tile] : tiles) {
        EXPECT_GE(key.second, 5) << "tiles are placed by world position";
        // Four quads in a tile have 16 vertices and 24 indices, and 16 * 6 = 24 * 4. Copying the
        // corners for each triangle would give 24 vertices and break the equality.
        EXPECT_EQ(tile.vertices.size() * 6, tile.indices.size() * 4) << "four corners a quad, as before";
        for (auto i : tile.indices) ASSERT_LT(i, tile.vertices.size());
        indices += tile.indices.size();
    }
    // Together with the range check, equal totals show that no triangle was dropped or put into
    // two tiles.
    EXPECT_EQ(indices, strip.indices.size());
}

TEST(Sky, TheDomeWrapsTheTextureRoundTheHorizonDownFromTheZenith) {
    const MeshData dome = desktop::sky_dome();
    ASSERT_FALSE(dome.empty());
    // Started at the opposite ends, so the two values must be reached by real vertices and cannot
    // pass by default.
    float low_u = 1, high_u = 0;
    for (const auto& v : dome.vertices) {
        const Vector3 d{v.position[0], v.position[1], v.position[2]};
        EXPECT_NEAR(d.magnitude(), 1, 1e-4f);
        // A vertex at height 0.25 gets 0.75. Below the horizon the clamp holds the value at 1, so
        // the bottom row of the texture is carried on downward.
        EXPECT_NEAR(v.uv[1], 1 - std::clamp(d.y, 0.0f, 1.0f), 1e-5f) << "zenith at the top of the texture, horizon at the bottom";
        low_u = std::min(low_u, v.uv[0]);
        high_u = std::max(high_u, v.uv[0]);
    }
    EXPECT_FLOAT_EQ(low_u, 0);
    // Reaching both 0 and 1 means the seam has vertices for each end; with shared ones the last
    // strip would run backward through the whole texture.
    EXPECT_FLOAT_EQ(high_u, 1);
    for (auto i : dome.indices) ASSERT_LT(i, dome.vertices.size());
}

TEST(Widgets, OnlyLargeOpaquePlainRectanglesHideTheSceneUnderThem) {
    desktop::gl::QuadBatch quads;  // gathering needs no GL context; only flush() draws
    quads.begin(1000, 500);
    quads.add({0, 0, 1000, 60}, {1, 1, 1, 1});       // a banner
    quads.add({0, 100, 400, 100}, {0, 0, 0, 0.6f});  // a translucent panel
    quads.add({10, 10, 20, 20}, {1, 0, 0, 1});       // a small dot
    quads.add({0, 300, 400, 100}, {1, 1, 1, 1}, 7);  // a picture, which may have holes
    // Four rectangles go in and one comes out; the height of 60 below identifies it as the banner.
    ASSERT_EQ(quads.opaque_rects().size(), 1u);
    EXPECT_FLOAT_EQ(quads.opaque_rects().front().height, 60);
    // Starting a frame must drop the old rectangles, or a closed widget would go on hiding the
    // scene.
    quads.begin(1000, 500);
    EXPECT_TRUE(quads.opaque_rects().empty()) << "each frame gathers its own";
}

}  // namespace
