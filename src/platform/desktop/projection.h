#pragma once
// Perspective projection of the camera that draws: world points to camera space (x right, y up,
// z forward, metres) and camera space to screen pixels (y down from the top-left corner).

#include <optional>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace desktop {

struct View {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float field_of_view = 60;   // degrees, vertical
    float near_clip = 0.3f;
    float far_clip = 1000;
    float width = 1280, height = 720;   // screen pixels

    /// A world point in camera space.
    [[nodiscard]] engine::Vector3 to_camera(engine::Vector3 world) const;
    /// A camera-space point on the screen; only meaningful for z >= near_clip.
    [[nodiscard]] engine::Vector2 to_screen(engine::Vector3 camera) const;
    /// A world point on the screen, or nothing when it lies before the near plane.
    [[nodiscard]] std::optional<engine::Vector2> project(engine::Vector3 world) const;
};

/// The part of a convex camera-space polygon at z >= near (empty when none is left).
[[nodiscard]] std::vector<engine::Vector3> clip_near(const std::vector<engine::Vector3>& polygon, float near);

}  // namespace desktop
