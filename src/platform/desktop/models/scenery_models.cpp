// Along the line: trees, snow or sand drifts, buildings, the road, and its cars and pedestrians.

#include <algorithm>
#include <cmath>

#include "platform/desktop/models/model_library.h"
#include "platform/desktop/models/palette.h"

namespace desktop::models {

using engine::Color;
using engine::Vector3;
using palette::glass;
using palette::white;

void tree(PartList& out, Vector3 size, const std::string&) {
    // A conifer: trunk and three tiers of needles, the object's box from the ground up.
    const float base = -size.y / 2, r = std::max(size.x, size.z) * 0.9f;
    MeshData& m = out.part();
    build::cylinder(m, {0, base + size.y * 0.15f, 0}, r * 0.11f, size.y * 0.3f, 1, {0.35f, 0.24f, 0.15f, 1}, 8);
    const Color needles[] = {{0.12f, 0.34f, 0.14f, 1}, {0.14f, 0.4f, 0.16f, 1}, {0.17f, 0.46f, 0.18f, 1}};
    // Each tier starts below the tip of the one under it, so no bare gap shows: they span 0.22 to
    // 0.67, 0.44 to 0.84 and 0.66 to 1.01 of size.y. The trunk ends at 0.30, inside the lowest
    // tier. The count must not exceed the colours in needles.
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i);
        build::cone(out.part("foliage"), {0, base + size.y * (0.22f + 0.22f * t), 0}, r * (1 - 0.25f * t), size.y * (0.45f - 0.05f * t),
                    needles[i], 10);
    }
}

// The ellipsoid is centred on the bottom of the box, so its lower half is buried. With size.y = 1
// the centre is at -0.5 and the crown at 0.3, which is 0.8 above the bottom.
void drift(PartList& out, Vector3 size, const std::string&) {
    // A low mound half sunk into the ground, in the ground's own texture.
    build::sphere(out.part(material_texture), {0, -size.y / 2, 0}, {size.x, size.y * 1.6f, size.z}, white, 6, 14);
}

void building(PartList& out, Vector3 size, const std::string&) {
    // Walls of windows in the model's paint, a flat roof with a parapet and a door facing -x.
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    MeshData& walls = out.painted("facade");
    // Repeats are rounded to whole numbers so that the facade texture is not cut off at a wall's
    // edge. A 10 m height gives round(3.33) = 3 floors, and a very low building still gets one.
    const float floors = std::max(1.0f, std::round(size.y / 3));
    build::panel(walls, {0, 0, hz}, {0, 0, 1}, {-1, 0, 0}, size.x, size.y, white, std::round(size.x / 3), floors);
    build::panel(walls, {0, 0, -hz}, {0, 0, -1}, {1, 0, 0}, size.x, size.y, white, std::round(size.x / 3), floors);
    build::panel(walls, {hx, 0, 0}, {1, 0, 0}, {0, 0, 1}, size.z, size.y, white, std::round(size.z / 3), floors);
    build::panel(walls, {-hx, 0, 0}, {-1, 0, 0}, {0, 0, -1}, size.z, size.y, white, std::round(size.z / 3), floors);
    MeshData& m = out.part();
    build::box(m, {0, hy + 0.05f, 0}, {size.x, 0.1f, size.z}, {0.3f, 0.3f, 0.32f, 1});
    // The parapet starts 5 cm inside the 10 cm roof slab, so no gap shows under it. The strips
    // along x are 0.6 m shorter than the roof, which fits them between the two 0.3 m strips along
    // z without overlapping at the corners.
    for (float side : {-1.0f, 1.0f}) {
        build::box(m, {side * (hx - 0.15f), hy + 0.45f, 0}, {0.3f, 0.8f, size.z}, {0.55f, 0.53f, 0.5f, 1});
        build::box(m, {0, hy + 0.45f, side * (hz - 0.15f)}, {size.x - 0.6f, 0.8f, 0.3f}, {0.55f, 0.53f, 0.5f, 1});
    }
    build::box(m, {hx * 0.3f, hy + 1.0f, hz * 0.3f}, {2, 1.2f, 2}, {0.45f, 0.45f, 0.47f, 1});
    // Standing 2 cm off the wall keeps the door from flickering against it; at 2.4 m high and
    // centred 1.2 m up, it reaches exactly to the ground.
    build::panel(m, {-hx - 0.02f, -hy + 1.2f, 0}, {-1, 0, 0}, {0, 0, -1}, 1.6f, 2.4f, {0.25f, 0.18f, 0.12f, 1});
}

void road(PartList& out, Vector3 size, const std::string&) {
    // Asphalt with its lane markings in the texture (one repeat across, one per 12 m along) and kerbs.
    const float hx = size.x / 2;
    build::panel(out.part("road"), {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, size.x, size.z, white, 1, size.z / 12);
    // The kerbs lie outside size.x, from hx to hx + 0.3, and start 2 cm below the asphalt, so the
    // road takes up 0.6 m more than its box.
    for (float side : {-1.0f, 1.0f}) build::box(out.part(), {side * (hx + 0.15f), 0.06f, 0}, {0.3f, 0.16f, size.z}, {0.6f, 0.6f, 0.58f, 1});
}

void car(PartList& out, Vector3 size, const std::string&) {
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    const float ground = -hy, wheel_r = size.y * 0.22f;
    MeshData& paint = out.painted();
    // The lower body runs from sill to belt and the cabin from belt to the top of the box. For
    // size.y = 1.5, wheel_r is 0.33, sill -0.453 and belt 0.075.
    const float sill = ground + wheel_r * 0.9f, belt = ground + size.y * 0.55f;
    build::box(paint, {0, (sill + belt) / 2, 0}, {size.x, belt - sill, size.z}, white);
    build::box(paint, {0, (belt + hy) / 2, -hz * 0.1f}, {size.x * 0.86f, hy - belt, size.z * 0.5f}, white);
    MeshData& m = out.part();
    // The 8 cm taken off leaves a 4 cm painted strip above and below the glass. The panes sit 1 cm
    // outside the cabin box, so its size and offset must change together with theirs.
    const float cabin_mid = (belt + hy) / 2, cabin_h = hy - belt - 0.08f;
    for (float side : {-1.0f, 1.0f})
        build::panel(m, {side * (hx * 0.86f + 0.01f), cabin_mid, -hz * 0.1f}, {side, 0, 0}, {0, 0, side}, size.z * 0.44f, cabin_h, glass);
    build::panel(m, {0, cabin_mid, -hz * 0.1f + size.z * 0.25f + 0.01f}, {0, 0, 1}, {1, 0, 0}, size.x * 0.78f, cabin_h, glass);
    build::panel(m, {0, cabin_mid, -hz * 0.1f - size.z * 0.25f - 0.01f}, {0, 0, -1}, {-1, 0, 0}, size.x * 0.78f, cabin_h, glass);
    for (float side : {-1.0f, 1.0f}) {
        // The wheels rest on the ground, and their outer faces stand 1 cm proud of the body: hx -
        // 0.1 + 0.11.
        for (float z : {-hz * 0.65f, hz * 0.65f})
            build::cylinder(m, {side * (hx - 0.1f), ground + wheel_r, z}, wheel_r, 0.22f, 0, palette::rubber, 12);
        build::panel(m, {side * hx * 0.65f, (sill + belt) / 2, hz + 0.01f}, {0, 0, 1}, {1, 0, 0}, 0.35f, 0.15f, {1, 0.97f, 0.85f, 1});
        build::panel(m, {side * hx * 0.65f, (sill + belt) / 2, -hz - 0.01f}, {0, 0, -1}, {-1, 0, 0}, 0.35f, 0.15f, {0.8f, 0.05f, 0.05f, 1});
    }
}

// Only the height follows size; widths and depths are fixed in metres, so a taller figure is not a
// broader one.
void pedestrian(PartList& out, Vector3 size, const std::string&) {
    // A person facing +z: legs, a shirt in the model's paint, arms, a head with hair.
    const float h = size.y, base = -h / 2;
    MeshData& m = out.part();
    const Color trousers{0.15f, 0.18f, 0.3f, 1}, skin{0.85f, 0.65f, 0.5f, 1};
    for (float side : {-1.0f, 1.0f}) build::box(m, {side * 0.1f, base + h * 0.24f, 0}, {0.15f, h * 0.48f, 0.18f}, trousers);
    // Taking this part while m is still in use works because adding a part does not move the
    // earlier ones.
    MeshData& shirt = out.painted();
    build::box(shirt, {0, base + h * 0.63f, 0}, {0.42f, h * 0.32f, 0.24f}, white);
    for (float side : {-1.0f, 1.0f}) build::box(shirt, {side * 0.27f, base + h * 0.6f, 0}, {0.1f, h * 0.32f, 0.12f}, white);
    build::sphere(m, {0, base + h * 0.88f, 0}, {0.24f, 0.27f, 0.25f}, skin, 6, 10);
    // The hair is set higher and 2 cm back, so it covers the crown while the face stays clear on
    // the +z side.
    build::sphere(m, {0, base + h * 0.92f, -0.02f}, {0.25f, 0.18f, 0.25f}, {0.2f, 0.13f, 0.08f, 1}, 6, 10);
}

}  // namespace desktop::models
