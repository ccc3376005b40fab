#pragma once
// Colours of the drawn scene: flat shading by face normal, distance fog, and a stable colour for
// a material (there are no textures on the desktop yet).

#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace desktop {

/// The same colour for the same name in every run and on every machine.
[[nodiscard]] engine::Color material_color(std::string_view name);
/// `base` lit by the fixed sun for a face with world `normal` (unit length); alpha kept.
[[nodiscard]] engine::Color shade(engine::Color base, engine::Vector3 normal);
/// Share of the fog colour at `distance` metres: 0 at the eye, toward 1 far away.
[[nodiscard]] float fog_amount(float distance);
/// `c` blended toward `fog` by `amount` (0..1); alpha kept.
[[nodiscard]] engine::Color blend(engine::Color c, engine::Color fog, float amount);

}  // namespace desktop
