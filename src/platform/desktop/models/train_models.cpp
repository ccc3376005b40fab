// The train: locomotive and wagons (painted body, windows, roof, bogies with wheels, buffers), the
// driver's cab seen from inside, its lamps, and the pieces it breaks into.

#include <cmath>
#include <utility>

#include "platform/desktop/models/model_library.h"
#include "platform/desktop/models/palette.h"

namespace desktop::models {

namespace {

using engine::Color;
using engine::Vector3;

const Color frame{0.16f, 0.16f, 0.17f, 1};
const Color roof_grey{0.62f, 0.63f, 0.65f, 1};
const Color cab_inside{0.6f, 0.6f, 0.62f, 1};
const Color warning_yellow{0.95f, 0.78f, 0.08f, 1};
using palette::glass;
using palette::white;

/// Heights shared by every vehicle, from the vehicle's size (the object sits at half its height).
struct Body {
    float hx, hy, hz;
    float ground, axle, bottom, top;
    explicit Body(Vector3 s) : hx(s.x / 2), hy(s.y / 2), hz(s.z / 2) {
        ground = -hy - 0.05f;
        axle = ground + 0.45f;
        bottom = ground + 1.1f;
        top = hy - 0.2f;
    }
};

void running_gear(PartList& out, const Body& b) {
    MeshData& dark = out.part();
    build::box(dark, {0, b.ground + 0.95f, 0}, {b.hx * 2 - 0.1f, 0.3f, b.hz * 2 - 0.4f}, frame);
    for (float bogie : {b.hz - 3.5f, -(b.hz - 3.5f)}) {
        for (float side : {-0.95f, 0.95f}) build::box(dark, {side, b.axle + 0.05f, bogie}, {0.12f, 0.4f, 3.2f}, frame);
        for (float axle : {bogie - 1.1f, bogie + 1.1f})
            for (float side : {-0.75f, 0.75f}) build::cylinder(dark, {side, b.axle, axle}, 0.45f, 0.14f, 0, palette::rubber, 14);
    }
    for (float end : {b.hz + 0.2f, -(b.hz + 0.2f)})
        for (float side : {-1.0f, 1.0f}) build::cylinder(dark, {side, b.bottom + 0.25f, end}, 0.17f, 0.4f, 2, frame, 10);
}

void roof(PartList& out, const Body& b) {
    MeshData& m = out.part();
    build::box(m, {0, b.top + 0.12f, 0}, {b.hx * 2 - 0.15f, 0.24f, b.hz * 2 - 0.1f}, roof_grey);
    build::box(m, {0, b.top + 0.3f, 0}, {b.hx * 2 - 0.9f, 0.14f, b.hz * 2 - 1.0f}, roof_grey);
}

/// A row of windows on both sides from z0 to z1, each `width` wide.
void side_windows(MeshData& m, const Body& b, float z0, float z1, float width, float gap) {
    const float y0 = b.bottom + 1.0f, y1 = b.top - 0.3f;
    for (float z = z0; z + width <= z1 + 1e-3f; z += width + gap)
        for (float side : {-1.0f, 1.0f})
            build::panel(m, {side * (b.hx + 0.02f), (y0 + y1) / 2, z + width / 2}, {side, 0, 0}, {0, 0, side}, width, y1 - y0, glass);
}

void doors(MeshData& m, const Body& b, std::initializer_list<float> at) {
    for (float z : at)
        for (float side : {-1.0f, 1.0f}) {
            build::panel(m, {side * (b.hx + 0.01f), (b.bottom + b.top - 0.15f) / 2, z}, {side, 0, 0}, {0, 0, side}, 1.3f,
                         b.top - b.bottom - 0.25f, {0.2f, 0.2f, 0.22f, 1});
            build::panel(m, {side * (b.hx + 0.02f), b.bottom + 1.45f, z}, {side, 0, 0}, {0, 0, side}, 0.9f, 0.9f, glass);
        }
}

/// The cab as the driver sees it: walls facing inward round the windscreen, a desk and a floor.
/// Its ceiling is `ceiling`, up in the roof, so that a tall windscreen shows the sky ahead.
void cab_inside_view(PartList& out, const Body& b, float wind_bottom, float wind_top, float ceiling) {
    MeshData& m = out.part();
    const float front = b.hz - 0.08f, back = b.hz - 2.8f, depth = front - back;
    const float mid_z = (front + back) / 2;
    const float x = b.hx - 0.08f;
    // Front wall, facing back into the cab: below and above the windscreen, and its pillars.
    build::panel(m, {0, (b.bottom + wind_bottom) / 2, front}, {0, 0, -1}, {-1, 0, 0}, 2 * x, wind_bottom - b.bottom, cab_inside);
    build::panel(m, {0, (wind_top + ceiling) / 2, front}, {0, 0, -1}, {-1, 0, 0}, 2 * x, ceiling - wind_top, cab_inside);
    for (float side : {-1.0f, 1.0f})
        build::panel(m, {side * (x + 1.25f) / 2, (wind_bottom + wind_top) / 2, front}, {0, 0, -1}, {-1, 0, 0}, x - 1.25f,
                     wind_top - wind_bottom, frame);
    // Side walls below and above the side windows, the ceiling, the back wall and the floor.
    const float win_bottom = b.bottom + 1.0f, win_top = b.top - 0.3f;
    for (float side : {-1.0f, 1.0f}) {
        build::panel(m, {side * x, (b.bottom + win_bottom) / 2, mid_z}, {-side, 0, 0}, {0, 0, -side}, depth, win_bottom - b.bottom,
                     cab_inside);
        build::panel(m, {side * x, (win_top + ceiling) / 2, mid_z}, {-side, 0, 0}, {0, 0, -side}, depth, ceiling - win_top, cab_inside);
    }
    build::panel(m, {0, ceiling, mid_z}, {0, -1, 0}, {1, 0, 0}, 2 * x, depth, {0.7f, 0.7f, 0.72f, 1});
    build::panel(m, {0, b.bottom + 0.05f, mid_z}, {0, 1, 0}, {1, 0, 0}, 2 * x, depth, {0.18f, 0.18f, 0.19f, 1});
    build::panel(m, {0, (b.bottom + ceiling) / 2, back}, {0, 0, 1}, {1, 0, 0}, 2 * x, ceiling - b.bottom, cab_inside);
    // The driver's desk under the windscreen with its instrument panel.
    build::box(m, {0, wind_bottom - 0.35f, front - 0.45f}, {2.4f, 0.5f, 0.8f}, {0.12f, 0.12f, 0.13f, 1});
    build::panel(m, {0, wind_bottom - 0.08f, front - 0.85f}, {0, 0.6f, -0.8f}, {-1, 0, 0}, 1.4f, 0.3f, {0.05f, 0.3f, 0.25f, 1});
}

}  // namespace

void locomotive(PartList& out, Vector3 size, const std::string&) {
    const Body b(size);
    MeshData& paint = out.painted();
    const float cab = b.hz - 2.9f;  // where the engine room ends and the cab begins
    build::box(paint, {0, (b.bottom + b.top) / 2, 0}, {size.x, b.top - b.bottom, size.z}, white);
    running_gear(out, b);
    roof(out, b);
    MeshData& fixed = out.part();
    side_windows(fixed, b, -b.hz + 1.5f, cab - 2.5f, 1.3f, 0.5f);
    side_windows(fixed, b, cab + 0.4f, b.hz - 0.6f, 1.6f, 0.2f);
    doors(fixed, b, {cab - 0.8f});
    // The front: windscreen, a yellow warning panel below it and a number board.
    const float ceiling = b.top + 0.38f, wind_bottom = b.bottom + 1.3f, wind_top = ceiling - 0.05f;
    build::panel(fixed, {0, (wind_bottom + wind_top) / 2, b.hz + 0.02f}, {0, 0, 1}, {1, 0, 0}, 2.5f, wind_top - wind_bottom, glass);
    build::panel(fixed, {0, (b.bottom + wind_bottom - 0.1f) / 2, b.hz + 0.02f}, {0, 0, 1}, {1, 0, 0}, size.x - 0.1f,
                 wind_bottom - 0.1f - b.bottom, warning_yellow);
    build::panel(fixed, {0, (b.bottom + b.top) / 2, -b.hz - 0.02f}, {0, 0, -1}, {-1, 0, 0}, 1.1f, b.top - b.bottom - 0.3f, frame);
    cab_inside_view(out, b, wind_bottom, wind_top, ceiling);
}

void wagon(PartList& out, Vector3 size, const std::string&) {
    const Body b(size);
    build::box(out.painted(), {0, (b.bottom + b.top) / 2, 0}, {size.x, b.top - b.bottom, size.z}, white);
    running_gear(out, b);
    roof(out, b);
    MeshData& fixed = out.part();
    side_windows(fixed, b, -b.hz + 2.6f, -b.hz + 2.6f + 4 * 1.6f, 1.4f, 0.2f);
    side_windows(fixed, b, -2.4f, 2.4f, 1.4f, 0.2f);
    side_windows(fixed, b, b.hz - 2.6f - 4 * 1.6f + 0.2f, b.hz - 2.6f, 1.4f, 0.2f);
    doors(fixed, b, {-b.hz + 1.5f, -4.0f, 4.0f, b.hz - 1.5f});
    // Gangway doors at both ends.
    for (float end : {-1.0f, 1.0f})
        build::panel(fixed, {0, (b.bottom + b.top) / 2, end * (b.hz + 0.02f)}, {0, 0, end}, {end, 0, 0}, 1.1f, b.top - b.bottom - 0.3f,
                     frame);
}

void headlamp(PartList& out, Vector3, const std::string&) {
    // Two lamps low on the front, about a metre either side of the middle, dark while switched off,
    // and while on, their light on the track ahead, widening as it goes. The train carries the
    // lamp object 2 m above the rails.
    MeshData& lamps = out.lamp({1, 0.97f, 0.8f, 1}, {0.3f, 0.3f, 0.28f, 1});
    for (float side : {-0.95f, 0.95f}) build::cylinder(lamps, {side, -0.85f, 0.12f}, 0.2f, 0.1f, 2, white, 14);
    constexpr float on_track = -1.75f, reach = 60;
    build::quad(out.part(Look{"headlamp_beam", Look::Kind::glow}), {-1.4f, on_track, 0.3f}, {-3.0f, on_track, reach},
                {3.0f, on_track, reach}, {1.4f, on_track, 0.3f}, white, 1, 1);
}

void cabin_lamp(PartList& out, Vector3, const std::string&) {
    // A ceiling light in the cab, warm when on.
    build::box(out.lamp({1, 0.9f, 0.6f, 1}, {0.45f, 0.45f, 0.45f, 1}), {0, 0.32f, 0}, {0.8f, 0.05f, 0.3f}, white);
}

void fragment(PartList& out, Vector3 size, const std::string&) {
    // A broken chunk: a box with two corners knocked in, painted like what it broke from.
    MeshData& m = out.painted();
    const Vector3 h = size * 0.5f;
    const Vector3 p[] = {{-h.x, -h.y, -h.z},       {h.x, -h.y, -h.z},       {h.x * 0.3f, h.y, -h.z * 0.6f},       {-h.x, h.y * 0.5f, -h.z},
                         {-h.x * 0.7f, -h.y, h.z}, {h.x, -h.y * 0.4f, h.z}, {h.x * 0.5f, h.y * 0.8f, h.z * 0.4f}, {-h.x, h.y, h.z * 0.8f}};
    const int faces[][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    auto triangle = [&](Vector3 a, Vector3 b, Vector3 c) {
        // The chunk's middle is the origin, so a face is wound to point away from it.
        if (engine::dot(engine::cross(b - a, c - a), a + b + c) < 0) std::swap(b, c);
        build::quad(m, a, b, c, c, white);
    };
    for (const auto& f : faces) {
        // Split into triangles so the knocked-in corners need not be flat.
        triangle(p[f[0]], p[f[1]], p[f[2]]);
        triangle(p[f[0]], p[f[2]], p[f[3]]);
    }
}

}  // namespace desktop::models
