/*
 * Turns world points into camera space and then into pixels, and cuts polygons at the near plane
 * so that no later division meets a z near or below zero.
 */
#include "platform/desktop/projection.h"

#include <cmath>
#include <numbers>

namespace desktop {

using engine::Vector2;
using engine::Vector3;

Vector3 View::to_camera(Vector3 world) const { return rotation.inverse() * (world - position); }

Vector2 View::to_screen(Vector3 camera) const {
    const float half_fov = field_of_view * 0.5f * std::numbers::pi_v<float> / 180.0f;
    // Pixels per unit of x/z: 720 rows at 60 degrees give 360 / tan 30, about 624, so a point at x
    // 1, z 10 lands 62 pixels right of the middle.
    const float focal = height * 0.5f / std::tan(half_fov);
    return {width * 0.5f + camera.x / camera.z * focal, height * 0.5f - camera.y / camera.z * focal};
}

std::optional<Vector2> View::project(Vector3 world) const {
    const Vector3 c = to_camera(world);
    if (c.z < near_clip) return std::nullopt;
    return to_screen(c);
}

std::vector<Vector3> clip_near(const std::vector<Vector3>& polygon, float near) {
    // One plane of Sutherland-Hodgman: keep inside corners, add the crossing of every edge that
    // passes through the plane.
    std::vector<Vector3> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[(i + 1) % n];
        const bool a_in = a.z >= near, b_in = b.z >= near;
        if (a_in) out.push_back(a);
        if (a_in != b_in) {
            // One end is in and the other out, so the divisor cannot be zero.
            const float t = (near - a.z) / (b.z - a.z);
            out.push_back(a + (b - a) * t);
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}

}  // namespace desktop
