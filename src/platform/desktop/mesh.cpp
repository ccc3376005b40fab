/*
 * Builds the faces of the simple shapes as plain polygons around the origin. shape_mesh() picks
 * the builder by name; boxes and planes are cut into tiles by add_tiled(), with counts from
 * tiles_along(), while cylinders and spheres have a fixed number of faces whatever their size. The
 * scale affects the tile counts alone: the corners stay in local space, so the caller still has to
 * apply it.
 */
#include "platform/desktop/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

using engine::Vector3;

namespace {

constexpr float tile_length = 1.0f;   // metres
constexpr int max_tiles = 48;         // per side of a face
constexpr int round_segments = 16;
constexpr int sphere_rings = 8;

// At least one tile, so that a flat side still gives a face and add_tiled() never divides by zero:
// 2.3 m gives 3 tiles, 0 gives 1 and 100 m gives 48. The sign is dropped because a mirrored scale
// makes the length negative.
int tiles_along(float metres) { return std::clamp(static_cast<int>(std::ceil(std::fabs(metres) / tile_length)), 1, max_tiles); }

/// The parallelogram origin + u*[0,1] + v*[0,1] as nu x nv tiles.
void add_tiled(Mesh& mesh, Vector3 origin, Vector3 u, Vector3 v, int nu, int nv) {
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // Worked out from the indices instead of by adding up du and dv, so rounding errors do
            // not grow along a face.
            const Vector3 a = origin + u * (static_cast<float>(i) / static_cast<float>(nu)) + v * (static_cast<float>(j) / static_cast<float>(nv));
            const Vector3 du = u / static_cast<float>(nu), dv = v / static_cast<float>(nv);
            mesh.faces.push_back({{a, a + du, a + du + dv, a + dv}});
        }
}

// Size 1 at scale 10 gives 10 tiles along that edge, each 0.1 long here and a metre in the world.
// Opposite faces list their corners in the same turn, so the corner order does not tell which side
// is outside.
Mesh box(Vector3 s, Vector3 scale) {
    Mesh m;
    const Vector3 h = s * 0.5f;
    const Vector3 w = s.scaled(scale);
    // Each face: a corner and two edges; the tile counts follow the edges' world lengths.
    add_tiled(m, {-h.x, -h.y, -h.z}, {s.x, 0, 0}, {0, s.y, 0}, tiles_along(w.x), tiles_along(w.y));   // back  (-z)
    add_tiled(m, {-h.x, -h.y, h.z}, {s.x, 0, 0}, {0, s.y, 0}, tiles_along(w.x), tiles_along(w.y));    // front (+z)
    add_tiled(m, {-h.x, -h.y, -h.z}, {0, 0, s.z}, {0, s.y, 0}, tiles_along(w.z), tiles_along(w.y));   // left  (-x)
    add_tiled(m, {h.x, -h.y, -h.z}, {0, 0, s.z}, {0, s.y, 0}, tiles_along(w.z), tiles_along(w.y));    // right (+x)
    add_tiled(m, {-h.x, -h.y, -h.z}, {s.x, 0, 0}, {0, 0, s.z}, tiles_along(w.x), tiles_along(w.z));   // bottom
    add_tiled(m, {-h.x, h.y, -h.z}, {s.x, 0, 0}, {0, 0, s.z}, tiles_along(w.x), tiles_along(w.z));    // top
    return m;
}

// The height in `s` is not used.
Mesh plane(Vector3 s, Vector3 scale) {
    Mesh m;
    m.closed = false;
    add_tiled(m, {-s.x * 0.5f, 0, -s.z * 0.5f}, {s.x, 0, 0}, {0, 0, s.z}, tiles_along(s.x * scale.x), tiles_along(s.z * scale.z));
    return m;
}

Vector3 around(float angle, float rx, float rz, float y) { return {rx * std::cos(angle), y, rz * std::sin(angle)}; }

Mesh cylinder(Vector3 s) {
    Mesh m;
    const float rx = s.x * 0.5f, rz = s.z * 0.5f, hy = s.y * 0.5f;
    const float step = 2 * std::numbers::pi_v<float> / round_segments;
    // The caps collect one corner per segment and become single faces of 16 corners, which is why
    // they are added after the loop.
    Face top, bottom;
    for (int i = 0; i < round_segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        m.faces.push_back({{around(a0, rx, rz, -hy), around(a1, rx, rz, -hy), around(a1, rx, rz, hy), around(a0, rx, rz, hy)}});
        top.corners.push_back(around(a0, rx, rz, hy));
        bottom.corners.push_back(around(a0, rx, rz, -hy));
    }
    m.faces.push_back(std::move(top));
    m.faces.push_back(std::move(bottom));
    return m;
}

Mesh sphere(Vector3 s) {
    Mesh m;
    const Vector3 r = s * 0.5f;
    const float pi = std::numbers::pi_v<float>;
    auto point = [&](int ring, int segment) {
        // Ring 0 is the south pole, ring 4 the equator and ring 8 the north pole. Of the 128
        // faces, the 32 that touch a pole are triangles.
        const float lat = pi * static_cast<float>(ring) / sphere_rings - pi / 2;
        const float lon = 2 * pi * static_cast<float>(segment) / round_segments;
        return Vector3{r.x * std::cos(lat) * std::cos(lon), r.y * std::sin(lat), r.z * std::cos(lat) * std::sin(lon)};
    };
    for (int ring = 0; ring < sphere_rings; ++ring)
        for (int seg = 0; seg < round_segments; ++seg) {
            Face f;
            f.corners = {point(ring, seg), point(ring, seg + 1), point(ring + 1, seg + 1), point(ring + 1, seg)};
            // The poles' rings collapse to a point: drop the repeated corner so the face stays a polygon.
            if (ring == 0) f.corners.erase(f.corners.begin());
            else if (ring == sphere_rings - 1) f.corners.pop_back();
            m.faces.push_back(std::move(f));
        }
    return m;
}

}  // namespace

Mesh shape_mesh(std::string_view kind, Vector3 size, Vector3 scale) {
    if (kind == "box") return box(size, scale);
    if (kind == "plane") return plane(size, scale);
    if (kind == "cylinder") return cylinder(size);
    if (kind == "sphere") return sphere(size);
    return {};
}

}  // namespace desktop
