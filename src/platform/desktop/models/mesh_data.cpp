/*
 * Builds triangle meshes with normals, texture coordinates and vertex colours. The builders add to
 * the mesh they are given, so several can be joined into one part, and PartList keeps a separate
 * mesh for each look. Flat surfaces go through quad(), which shares one normal among its corners,
 * while round ones give their vertices normals that follow the curve. Turned or stretched pieces
 * are first built in a mesh of their own and then added with append(), which also shifts their
 * indices.
 */
#include "platform/desktop/models/mesh_data.h"

#include <cmath>
#include <numbers>
#include <tuple>

namespace desktop {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

std::uint32_t add_vertex(MeshData& m, Vector3 p, Vector3 n, float u, float v, Color c) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {c.r, c.g, c.b, c.a}});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

/// A triangle wound to face `outward`.
void add_triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    const auto& va = m.vertices[a].position;
    const auto& vb = m.vertices[b].position;
    const auto& vc = m.vertices[c].position;
    const Vector3 ab{vb[0] - va[0], vb[1] - va[1], vb[2] - va[2]}, ac{vc[0] - va[0], vc[1] - va[1], vc[2] - va[2]};
    // The cross product points to the side from which the corners run counter-clockwise; if that
    // is not the outward side, swapping two corners turns the triangle over. Builders can thus
    // pass corners in either order as long as `outward` is right.
    if (engine::dot(engine::cross(ab, ac), outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

Vector3 face_normal(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 n = engine::cross(b - a, c - a);
    // Corners that lie on one line or coincide have no direction to normalize, so such a face gets
    // the up vector instead of a division by zero.
    return n.sqr_magnitude() > 1e-12f ? n.normalized() : Vector3::up();
}

}  // namespace

// The alpha of the lamp colours is not compared, so looks that differ only there share a part. A
// new field that affects drawing has to join this key, or part() will merge looks that differ in
// it.
bool Look::operator<(const Look& o) const {
    auto key = [](const Look& l) {
        return std::tuple(l.texture, static_cast<int>(l.kind), l.lamp_on.r, l.lamp_on.g, l.lamp_on.b, l.lamp_off.r, l.lamp_off.g,
                          l.lamp_off.b, l.lit_when_off, l.within);
    };
    return key(*this) < key(o);
}

MeshData& PartList::part(const Look& look) {
    // Two looks count as the same when neither sorts before the other. The search is linear and
    // keeps the parts in the order they were first asked for.
    for (auto& p : parts_)
        if (!(p.look < look) && !(look < p.look)) return p.mesh;
    parts_.push_back({look, {}});
    return parts_.back().mesh;
}

// Scales first, then turns, then moves. `other` must be a different mesh, as this one's lists grow
// while the other's are read, and no component of `scale` may be zero.
void MeshData::append(const MeshData& other, Quaternion rotation, Vector3 offset, Vector3 scale) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Normals take the inverse scale to stay at right angles to a stretched surface: at scale (2,
    // 1, 1) a 45 degree slope gets flatter, and its normal (1, 1, 0) rightly becomes (0.5, 1, 0)
    // before it is normalized.
    const Vector3 inverse_scale{1 / scale.x, 1 / scale.y, 1 / scale.z};
    for (Vertex v : other.vertices) {
        const Vector3 p = rotation * Vector3{v.position[0], v.position[1], v.position[2]}.scaled(scale) + offset;
        const Vector3 n = (rotation * Vector3{v.normal[0], v.normal[1], v.normal[2]}.scaled(inverse_scale)).normalized();
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        vertices.push_back(v);
    }
    // Indices in `other` count from its own first vertex: with 24 vertices already here, its index
    // 0 becomes 24.
    for (auto i : other.indices) indices.push_back(base + i);
}

namespace build {

// The corners go around the edge, and their turn decides the facing: the normal points to where a,
// b, c run counter-clockwise. Texture coordinates run from 0 to `u` along a-b and from 0 to `v`
// along b-c, so values above 1 repeat a wrapping texture.
void quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col, float u, float v) {
    const Vector3 n = face_normal(a, b, c);
    const auto ia = add_vertex(m, a, n, 0, 0, col), ib = add_vertex(m, b, n, u, 0, col);
    const auto ic = add_vertex(m, c, n, u, v, col), id = add_vertex(m, d, n, 0, v, col);
    add_triangle(m, ia, ib, ic, n);
    add_triangle(m, ia, ic, id, n);
}

void box(MeshData& m, Vector3 centre, Vector3 size, Color c, float uv_metres) {
    const Vector3 h = size * 0.5f;
    // One texture repeat covers `uv_metres`: a side 3 long with uv_metres 2 runs to 1.5. It must
    // not be zero.
    const float s = 1 / uv_metres;
    // Each face as four corners counter-clockwise seen from outside (cross of the first edges points out).
    const Vector3 o = centre;
    auto p = [&](float x, float y, float z) { return o + Vector3{x * h.x, y * h.y, z * h.z}; };
    quad(m, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), c, size.x * s, size.y * s);      // front +z
    quad(m, p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), c, size.x * s, size.y * s);  // back -z
    quad(m, p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), c, size.z * s, size.y * s);      // right +x
    quad(m, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), c, size.z * s, size.y * s);  // left -x
    quad(m, p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), c, size.x * s, size.z * s);      // top +y
    quad(m, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), c, size.x * s, size.z * s);  // bottom -y
}

void box(MeshData& m, Vector3 centre, Vector3 size, Quaternion rotation, Color c) {
    // Built around the origin so that the rotation turns the box about its own centre; append()
    // then moves it into place.
    MeshData local;
    box(local, {}, size, c);
    m.append(local, rotation, centre);
}

void cylinder(MeshData& m, Vector3 centre, float radius, float length, int axis, Color c, int segments) {
    // Built along y, then turned onto the axis asked for.
    MeshData local;
    const float h = length / 2;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * pi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        // Neighbouring segments do not share vertices, so the last one can end at u = 1 where the
        // first begins at 0, without the texture running backwards across the seam.
        const float u0 = static_cast<float>(i) / static_cast<float>(segments),
                    u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const auto b0 = add_vertex(local, n0 * radius + Vector3{0, -h, 0}, n0, u0, 0, c);
        const auto b1 = add_vertex(local, n1 * radius + Vector3{0, -h, 0}, n1, u1, 0, c);
        const auto t1 = add_vertex(local, n1 * radius + Vector3{0, h, 0}, n1, u1, 1, c);
        const auto t0 = add_vertex(local, n0 * radius + Vector3{0, h, 0}, n0, u0, 1, c);
        const Vector3 out = (n0 + n1) * 0.5f;
        add_triangle(local, b0, b1, t1, out);
        add_triangle(local, b0, t1, t0, out);
        // Each cap slice has its own vertices, because the cap's normals point along the axis and
        // the side's point away from it. The texture coordinates map the cap to a circle around
        // (0.5, 0.5).
        for (float y : {-h, h}) {
            const Vector3 n{0, y > 0 ? 1.0f : -1.0f, 0};
            const auto centre_v = add_vertex(local, {0, y, 0}, n, 0.5f, 0.5f, c);
            const auto e0 = add_vertex(local, n0 * radius + Vector3{0, y, 0}, n, 0.5f + n0.x / 2, 0.5f + n0.z / 2, c);
            const auto e1 = add_vertex(local, n1 * radius + Vector3{0, y, 0}, n, 0.5f + n1.x / 2, 0.5f + n1.z / 2, c);
            add_triangle(local, centre_v, e0, e1, n);
        }
    }
    Quaternion turn;
    // The direction of the quarter turn does not matter for the shape, as both ends are alike.
    // Axis 1 needs no turn.
    if (axis == 0) turn = Quaternion::angle_axis(90, Vector3::forward());
    if (axis == 2) turn = Quaternion::angle_axis(90, Vector3::right());
    m.append(local, turn, centre);
}

void cone(MeshData& m, Vector3 base, float radius, float height, Color c, int segments) {
    const Vector3 tip = base + Vector3{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * pi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        // Tilts the side normals up to stand at right angles to the side: with radius 1 and height
        // 2 the side runs (-1, 2) and the normal (1, 0.5), whose dot product is 0. The height must
        // not be zero.
        const float slope = radius / height;
        const Vector3 n0 = (d0 + Vector3{0, slope, 0}).normalized(), n1 = (d1 + Vector3{0, slope, 0}).normalized();
        const auto e0 = add_vertex(m, base + d0 * radius, n0, 0, 0, c);
        const auto e1 = add_vertex(m, base + d1 * radius, n1, 1, 0, c);
        // Each slice has its own tip vertex, since a single shared one could not carry a normal
        // for every direction.
        const auto t = add_vertex(m, tip, (n0 + n1).normalized(), 0.5f, 1, c);
        add_triangle(m, e0, e1, t, n0 + n1);
        const auto centre_v = add_vertex(m, base, {0, -1, 0}, 0.5f, 0.5f, c);
        const auto b0 = add_vertex(m, base + d0 * radius, {0, -1, 0}, 0, 0, c);
        const auto b1 = add_vertex(m, base + d1 * radius, {0, -1, 0}, 1, 0, c);
        add_triangle(m, centre_v, b0, b1, {0, -1, 0});
    }
}

void sphere(MeshData& m, Vector3 centre, Vector3 size, Color c, int rings, int segments) {
    const Vector3 r = size * 0.5f;
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    // Both loops include their end value: 8 rings and 16 segments give 9 rows of 17 vertices. The
    // last column repeats the first one's positions with u = 1, which closes the texture seam.
    for (int ring = 0; ring <= rings; ++ring) {
        const float lat = pi * static_cast<float>(ring) / static_cast<float>(rings) - pi / 2;
        for (int seg = 0; seg <= segments; ++seg) {
            const float lon = 2 * pi * static_cast<float>(seg) / static_cast<float>(segments);
            const Vector3 unit{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            // Dividing by the radii gives the true normal of a stretched sphere, not just the
            // direction from its centre. The lower limit keeps a flattened axis from dividing by
            // zero.
            const Vector3 n =
                Vector3{unit.x / std::max(r.x, 1e-4f), unit.y / std::max(r.y, 1e-4f), unit.z / std::max(r.z, 1e-4f)}.normalized();
            add_vertex(m, centre + unit.scaled(r), n, static_cast<float>(seg) / static_cast<float>(segments),
                       static_cast<float>(ring) / static_cast<float>(rings), c);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg) {
            // `first` skips what the mesh already held. With 16 segments, ring 2 and segment 3
            // give first + 37.
            const std::uint32_t a = first + static_cast<std::uint32_t>(ring) * row + static_cast<std::uint32_t>(seg);
            const Vector3 p{m.vertices[a].position[0], m.vertices[a].position[1], m.vertices[a].position[2]};
            const Vector3 out = p - centre;
            // At each pole a whole row lies on one point, so one of the two triangles there would
            // have no area and is left out.
            if (ring > 0) add_triangle(m, a, a + 1, a + row + 1, out);
            if (ring < rings - 1) add_triangle(m, a, a + row + 1, a + row, out);
        }
}

void panel(MeshData& m, Vector3 centre, Vector3 normal, Vector3 across, float width, float height, Color c, float u, float v) {
    // `normal` and `across` must be unit vectors at right angles, or the width and height come out
    // wrong. Normal +z with across +x gives +y as the panel's upward side.
    const Vector3 du = across * (width / 2), dv = engine::cross(normal, across) * (height / 2);
    quad(m, centre - du - dv, centre + du - dv, centre + du + dv, centre - du + dv, c, u, v);
}

void plane(MeshData& m, Vector3 size, Color c, float tile) {
    const float hx = size.x / 2, hz = size.z / 2;
    // The corners are ordered to face up. Their first edge runs along z, which is why `u` comes
    // from size.z and `v` from size.x.
    quad(m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, c, size.z / tile, size.x / tile);
}

}  // namespace build

// An unknown kind gives an empty mesh, which the caller has to expect.
MeshData shape_mesh(const std::string& kind, Vector3 size, Color c) {
    MeshData m;
    if (kind == "box")
        build::box(m, {}, size, c);
    else if (kind == "cylinder") {
        // A cylinder of diameter 1 and length 1 is stretched to `size`, so x and z may differ and
        // give an oval; append() corrects the normals for it.
        MeshData unit;
        build::cylinder(unit, {}, 0.5f, 1, 1, c);
        m.append(unit, {}, {}, size);
    } else if (kind == "sphere")
        build::sphere(m, {}, size, c);
    else if (kind == "plane")
        build::plane(m, size, c, 8);
    return m;
}

}  // namespace desktop
