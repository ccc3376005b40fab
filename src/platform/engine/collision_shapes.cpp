/*
 * Tests boxes and spheres in world space against each other and against rays, and computes the
 * axis-aligned bounds of a shape. The entry points take a Shape, look at which alternative it
 * holds and hand over to the matching helper; an empty shape overlaps nothing and is hit by no
 * ray. The overlap and ray tests project onto a box's own axes, which therefore have to be
 * perpendicular and of unit length.
 */
#include "platform/engine/collision_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine::collision {

namespace {

// Keeps the cross-product axes of nearly parallel edges from turning into noise.
constexpr float kParallel = 1e-6f;

Vector3 abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// Separating axes: the three faces of each box and the nine edge-pair cross products.
bool overlap(const Box& a, const Box& b) {
    float r[3][3], abs_r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row i, column j is the share of b's axis j along a's axis i. With the centre offset
            // t also expressed along a's axes, all fifteen tests below run in a's frame.
            r[i][j] = dot(a.axis[i], b.axis[j]);
            abs_r[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = b.half[0] * abs_r[i][0] + b.half[1] * abs_r[i][1] + b.half[2] * abs_r[i][2];
        // The comparison is strict, so touching boxes overlap: aligned boxes with half sizes of 1
        // meet at a centre distance of 2 and are apart at 3.
        if (std::abs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * abs_r[0][j] + a.half[1] * abs_r[1][j] + a.half[2] * abs_r[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + b.half[j]) return false;
    }
    // The axis a[i] x b[j] is not normalized, which is harmless because both sides of the
    // comparison scale with its length. Each box contributes only its two other half sizes, as its
    // own edge is perpendicular to the axis.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * abs_r[i2][j] + a.half[i2] * abs_r[i1][j];
            const float rb = b.half[j1] * abs_r[i][j2] + b.half[j2] * abs_r[i][j1];
            const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tt) > ra + rb) return false;
        }
    }
    return true;
}

bool overlap(const Sphere& s, const Box& b) {
    const Vector3 d = s.center - b.center;
    float outside = 0;  // squared distance from the sphere's centre to the box
    for (std::size_t i = 0; i < 3; ++i) {
        // Negative while the centre lies between the two faces, and then adds nothing. A centre 3
        // beyond one face and 4 beyond another gives 9 + 16 = 25, which a radius of 5 just
        // reaches.
        const float excess = std::abs(dot(d, b.axis[i])) - b.half[i];
        if (excess > 0) outside += excess * excess;
    }
    return outside <= s.radius * s.radius;
}

bool overlap(const Sphere& a, const Sphere& b) {
    const float reach = a.radius + b.radius;
    return (a.center - b.center).sqr_magnitude() <= reach * reach;
}

bool overlap(const Box& b, const Sphere& s) { return overlap(s, b); }

// Narrows [near, far] to the stretch of the ray between each pair of faces. With half sizes of 1
// and a start 5 before the centre, a head-on ray enters at 4 and leaves at 6. The result is a
// distance only for a unit direction.
std::optional<float> ray_box(const Box& b, Vector3 origin, Vector3 direction, float max_distance) {
    const Vector3 d = origin - b.center;
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < 3; ++i) {
        const float o = dot(d, b.axis[i]);
        const float v = dot(direction, b.axis[i]);
        const float h = b.half[i];
        // Parallel to this pair of faces: there is no crossing to divide for, so the ray either
        // runs between them all along or misses.
        if (std::abs(v) < 1e-12f) {
            if (std::abs(o) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / v, t2 = (h - o) / v;
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return std::nullopt;
    }
    // A start inside the box has near < 0 and counts as a miss, as in ray_sphere; so does a box
    // behind the start.
    if (near < 0 || near > max_distance) return std::nullopt;
    return near;
}

// Solves t * t + 2 * b * t + c = 0, which holds for a unit direction only. A sphere of radius 1
// centred 5 ahead gives b = -5, c = 24, disc = 1 and t = 4.
std::optional<float> ray_sphere(const Sphere& s, Vector3 origin, Vector3 direction, float max_distance) {
    const Vector3 m = origin - s.center;
    const float b = dot(m, direction);
    const float c = m.sqr_magnitude() - s.radius * s.radius;
    if (c < 0) return std::nullopt;  // starts inside
    if (b > 0) return std::nullopt;  // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t > max_distance) return std::nullopt;
    // Rounding can push a start on the surface slightly below zero.
    return std::max(t, 0.0f);
}

}  // namespace

void bounds(const Shape& s, Vector3& min, Vector3& max) {
    min = max = Vector3{};
    if (auto* b = std::get_if<Box>(&s)) {
        Vector3 reach;
        // Sums how far each box axis extends along the world axes: half sizes of 1 turned 45
        // degrees about y reach about 1.414 in x and z.
        for (std::size_t j = 0; j < 3; ++j) reach += abs(b->axis[j]) * b->half[j];
        min = b->center - reach;
        max = b->center + reach;
    } else if (auto* sp = std::get_if<Sphere>(&s)) {
        const Vector3 r{sp->radius, sp->radius, sp->radius};
        min = sp->center - r;
        max = sp->center + r;
    }
}

bool overlap(const Shape& a, const Shape& b) {
    return std::visit(
        [](const auto& x, const auto& y) {
            using X = std::decay_t<decltype(x)>;
            using Y = std::decay_t<decltype(y)>;
            // Decided at compile time, since no helper takes the empty alternative.
            if constexpr (std::is_same_v<X, std::monostate> || std::is_same_v<Y, std::monostate>)
                return false;
            else
                return overlap(x, y);
        },
        a, b);
}

std::optional<float> ray(const Shape& s, Vector3 origin, Vector3 direction, float max_distance) {
    if (auto* b = std::get_if<Box>(&s)) return ray_box(*b, origin, direction, max_distance);
    if (auto* sp = std::get_if<Sphere>(&s)) return ray_sphere(*sp, origin, direction, max_distance);
    return std::nullopt;
}

}  // namespace engine::collision
