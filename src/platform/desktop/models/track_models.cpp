// The railway: track on sleepers, junction points, platforms with their edge markings and shelter,
// the stop marker, signals with their lamps and speed boards.

#include <algorithm>
#include <cmath>

#include "platform/desktop/models/model_library.h"
#include "platform/desktop/models/palette.h"

namespace desktop::models {

namespace {

using engine::Color;
using engine::Vector3;

constexpr float gauge = 1.435f;
const Color steel{0.42f, 0.41f, 0.4f, 1};
const Color rail_head{0.72f, 0.72f, 0.74f, 1};
const Color sleeper_wood{0.36f, 0.27f, 0.2f, 1};
const Color dark = palette::dark_metal;
using palette::white;

// Heights in the track object's space (the object sits 5 cm below the ground's top).
constexpr float ballast_top = 0.1f, sleeper_top = 0.22f, rail_top = 0.37f;
// How near solid sleepers are drawn; at this distance one is about two pixels deep in the cab view.
constexpr float sleeper_detail_metres = 30;

void rail(MeshData& m, float x, float z0, float z1) {
    const float length = z1 - z0, mid = (z0 + z1) / 2;
    build::box(m, {x, (sleeper_top + rail_top) / 2 - 0.02f, mid}, {0.1f, rail_top - sleeper_top - 0.04f, length}, steel);
    build::box(m, {x, rail_top - 0.02f, mid}, {0.075f, 0.04f, length}, rail_head);
}

engine::Color scaled(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void track(PartList& out, Vector3 size, const std::string&) {
    const float length = size.z, hz = length / 2;
    build::box(out.part(material_texture), {0, ballast_top / 2 - 0.1f, 0}, {3.4f, ballast_top + 0.2f, length}, white, 2);
    MeshData& m = out.part();
    const int sleepers = std::max(1, static_cast<int>(length / 0.65f));
    const float step = length / static_cast<float>(sleepers);
    // Near the eye the sleepers are solid, with only the faces seen from the train: the top and the
    // two long sides. Farther off a row of them is finer than the pixels and would flicker, so
    // there the ballast shows them as a texture, one sleeper a repeat, whose mipmaps blend them
    // into an even shade; it lies just under the solid tops, which hide it where they are drawn.
    Look solid;
    solid.within = sleeper_detail_metres;
    MeshData& near = out.part(solid);
    const float height = sleeper_top - ballast_top, mid_y = (ballast_top + sleeper_top) / 2;
    for (int i = 0; i < sleepers; ++i) {
        const float z = -hz + step * (static_cast<float>(i) + 0.5f);
        build::panel(near, {0, sleeper_top, z}, {0, 1, 0}, {1, 0, 0}, 2.5f, 0.24f, sleeper_wood);
        for (float side : {-1.0f, 1.0f})
            build::panel(near, {0, mid_y, z + side * 0.12f}, {0, 0, side}, {side, 0, 0}, 2.5f, height, scaled(sleeper_wood, 0.8f));
    }
    build::panel(out.part(Look{"sleepers", Look::Kind::darken}), {0, sleeper_top - 0.005f, 0}, {0, 1, 0}, {1, 0, 0}, 2.5f, length, white, 1,
                 static_cast<float>(sleepers));
    for (float side : {-1.0f, 1.0f}) rail(m, side * gauge / 2, -hz, hz);
}

void points(PartList& out, Vector3, const std::string&) {
    // Switch blades between the rails from the split forward, a point machine beside the track
    // and a lever with a white target.
    MeshData& m = out.part();
    for (float side : {-1.0f, 1.0f}) {
        build::box(m, {side * (gauge / 2 - 0.09f), rail_top - 0.04f, 4}, {0.06f, 0.1f, 8},
                   engine::Quaternion::angle_axis(side * -0.6f, Vector3::up()), rail_head);
    }
    build::box(m, {2.1f, 0.35f, 1.5f}, {0.7f, 0.5f, 1.2f}, {0.25f, 0.3f, 0.25f, 1});
    build::box(m, {1.45f, 0.25f, 1.5f}, {0.6f, 0.08f, 0.12f}, steel);
    build::cylinder(m, {2.1f, 1.0f, 1.5f}, 0.04f, 0.9f, 1, dark, 8);
    build::panel(m, {2.1f, 1.5f, 1.46f}, {0, 0, -1}, {1, 0, 0}, 0.5f, 0.5f, white);
    build::panel(m, {2.1f, 1.5f, 1.54f}, {0, 0, 1}, {-1, 0, 0}, 0.5f, 0.5f, {0.15f, 0.15f, 0.15f, 1});
}

void platform(PartList& out, Vector3 size, const std::string&) {
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    build::box(out.part("concrete"), {0, 0, 0}, size, white, 2);
    MeshData& m = out.part();
    // The track side is -x: a white coping and a yellow safety line a little way back from it.
    build::box(m, {-hx + 0.2f, hy + 0.01f, 0}, {0.4f, 0.04f, size.z}, {0.92f, 0.92f, 0.9f, 1});
    build::panel(m, {-hx + 0.85f, hy + 0.015f, 0}, {0, 1, 0}, {1, 0, 0}, 0.22f, size.z, {0.98f, 0.82f, 0.05f, 1});
    // A shelter in the middle: posts, a roof, a glass back wall and a bench.
    const float roof_y = hy + 2.9f;
    for (float x : {-0.2f, 1.9f})
        for (float z : {-4.5f, 4.5f}) build::box(m, {x, (hy + roof_y) / 2, z}, {0.14f, roof_y - hy, 0.14f}, {0.2f, 0.35f, 0.45f, 1});
    build::box(m, {0.85f, roof_y + 0.08f, 0}, {3.0f, 0.16f, 10}, {0.3f, 0.45f, 0.55f, 1});
    build::box(m, {1.95f, (hy + roof_y) / 2, 0}, {0.05f, roof_y - hy - 0.3f, 9}, {0.55f, 0.7f, 0.78f, 1});
    build::box(m, {1.5f, hy + 0.45f, 0}, {0.5f, 0.08f, 4}, {0.45f, 0.3f, 0.2f, 1});
    build::box(m, {1.5f, hy + 0.22f, 0}, {0.3f, 0.44f, 0.3f}, dark);
    // Lamp posts and two name boards along the platform.
    for (float z = -hz + 8; z < hz - 4; z += 16) {
        if (std::fabs(z) < 6) continue;
        build::cylinder(m, {1.6f, hy + 2.0f, z}, 0.06f, 4.0f, 1, dark, 8);
        build::box(m, {1.2f, hy + 4.0f, z}, {0.9f, 0.12f, 0.25f}, dark);
        build::box(m, {0.85f, hy + 3.92f, z}, {0.35f, 0.06f, 0.2f}, {1, 0.95f, 0.75f, 1});
    }
    for (float z : {-hz * 0.6f, hz * 0.6f}) {
        for (float dz : {-1.2f, 1.2f}) build::cylinder(m, {1.0f, hy + 1.4f, z + dz}, 0.05f, 2.8f, 1, dark, 8);
        build::box(m, {1.0f, hy + 2.5f, z}, {0.08f, 0.6f, 2.8f}, {0.1f, 0.25f, 0.6f, 1});
        build::box(m, {0.95f, hy + 2.5f, z}, {0.02f, 0.42f, 2.5f}, {0.95f, 0.95f, 0.95f, 1});
    }
}

void stop_marker(PartList& out, Vector3 size, const std::string&) {
    // A green band along the platform edge over the stop zone and, at its far end, a board
    // facing the driver.
    const float hz = size.z / 2;
    MeshData& m = out.part();
    build::panel(m, {0, 0.02f, 0}, {0, 1, 0}, {1, 0, 0}, 0.3f, size.z, {0.1f, 0.75f, 0.25f, 1});
    for (float z : {-hz, hz}) build::panel(m, {0, 0.025f, z}, {0, 1, 0}, {1, 0, 0}, 0.5f, 0.6f, {0.95f, 0.95f, 0.95f, 1});
    build::cylinder(m, {0.3f, 1.1f, hz}, 0.05f, 2.2f, 1, dark, 8);
    build::panel(out.part("stop_board"), {0.3f, 2.45f, hz - 0.03f}, {0, 0, -1}, {1, 0, 0}, 1.0f, 1.0f, white);
    build::panel(m, {0.3f, 2.45f, hz + 0.03f}, {0, 0, 1}, {-1, 0, 0}, 1.0f, 1.0f, {0.3f, 0.3f, 0.3f, 1});
}

void signal(PartList& out, Vector3 size, const std::string&) {
    // A mast with a head of two large lamps on a dark backplate facing the approaching train
    // (-z): red above, lit while the signal's switch is off, green below, lit while it is on.
    const float base = -size.y / 2, head = size.y / 2 - 1.1f;
    MeshData& m = out.part();
    build::cylinder(m, {0, (base + head) / 2, 0}, 0.09f, head - base, 1, {0.5f, 0.5f, 0.52f, 1}, 10);
    build::box(m, {0, head, 0}, {0.9f, 2.0f, 0.35f}, dark);
    build::panel(m, {0, head, -0.19f}, {0, 0, -1}, {1, 0, 0}, 1.3f, 2.4f, {0.05f, 0.05f, 0.05f, 1});
    build::panel(m, {0, head, -0.185f}, {0, 0, -1}, {1, 0, 0}, 1.4f, 2.5f, {0.9f, 0.9f, 0.9f, 1});
    // The lamps are large for a signal so that the aspect reads from the cab well before it.
    constexpr float lamp_radius = 0.42f;
    // Short hoods, which do not hide the lamps from a driver looking up at them.
    for (float y : {head + 0.5f, head - 0.5f}) build::box(m, {0, y + lamp_radius + 0.05f, -0.28f}, {0.95f, 0.05f, 0.2f}, dark);
    build::cylinder(out.lamp({1, 0.1f, 0.05f, 1}, {0.25f, 0.05f, 0.05f, 1}, true), {0, head + 0.5f, -0.2f}, lamp_radius, 0.06f, 2, white,
                    16);
    build::cylinder(out.lamp({0.1f, 1, 0.35f, 1}, {0.04f, 0.2f, 0.08f, 1}), {0, head - 0.5f, -0.2f}, lamp_radius, 0.06f, 2, white, 16);
}

void speed_board(PartList& out, Vector3 size, const std::string& label) {
    // A square plate with the limit in km/h on a post, facing the approaching train.
    const float half = std::max(size.x, size.y) / 2;
    MeshData& m = out.part();
    build::cylinder(m, {0, -1.3f - half / 2, 0.05f}, 0.05f, 2.6f - half, 1, {0.5f, 0.5f, 0.52f, 1}, 8);
    build::panel(out.part("board_" + label), {0, 0, -0.03f}, {0, 0, -1}, {1, 0, 0}, 2 * half, 2 * half, white);
    build::panel(m, {0, 0, 0.03f}, {0, 0, 1}, {-1, 0, 0}, 2 * half, 2 * half, {0.35f, 0.35f, 0.35f, 1});
}

}  // namespace desktop::models
