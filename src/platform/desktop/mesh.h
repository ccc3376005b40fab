#pragma once
// The faces of the engine's shape kinds, in the object's local space, split into tiles of about a
// metre so that the painter's sort holds up next to large faces such as the ground.

#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace desktop {

struct Face {
    std::vector<engine::Vector3> corners;   // a convex polygon
};

struct Mesh {
    std::vector<Face> faces;
    /// Closed shapes show only their outside; a plane shows both sides.
    bool closed = true;
};

/// Faces of a "box", "cylinder", "sphere" or "plane" of `size` (centred on the origin; a plane lies
/// in y = 0). `scale` is the object's world scale, used only to choose the tile count. An
/// unknown kind gives no faces.
[[nodiscard]] Mesh shape_mesh(std::string_view kind, engine::Vector3 size, engine::Vector3 scale = engine::Vector3::one());

}  // namespace desktop
