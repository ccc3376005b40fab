#pragma once
// World-space collision shapes and the tests between them: overlap, ray and bounds.

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

#include "platform/math/vector.h"

namespace engine::collision {

/// An oriented box: unit axes and half extents in metres, so distances along the axes are world
/// distances.
struct Box {
    Vector3 center;
    std::array<Vector3, 3> axis;
    std::array<float, 3> half{};
};
struct Sphere {
    Vector3 center;
    float radius = 0;
};
using Shape = std::variant<std::monostate, Box, Sphere>;

/// Axis-aligned bounds of a shape (empty at the origin for no shape).
void bounds(const Shape& s, Vector3& min, Vector3& max);
[[nodiscard]] bool overlap(const Shape& a, const Shape& b);
/// Distance along the unit `direction` to the first hit within max_distance. A ray that starts
/// inside a shape does not hit it (so a body's own collider does not block rays cast from within).
[[nodiscard]] std::optional<float> ray(const Shape& s, Vector3 origin, Vector3 direction, float max_distance);

[[nodiscard]] inline bool aabb_overlap(Vector3 amin, Vector3 amax, Vector3 bmin, Vector3 bmax) {
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z && bmin.z <= amax.z;
}

/// Bounds of the segment from `origin` along `direction` for `length`.
inline void segment_bounds(Vector3 origin, Vector3 direction, float length, Vector3& min, Vector3& max) {
    const Vector3 end = origin + direction * length;
    min = {std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)};
    max = {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)};
}

}  // namespace engine::collision
