#pragma once
// Colours the model builders share.

#include "platform/math/color.h"

namespace desktop::models::palette {

inline constexpr engine::Color white{1, 1, 1, 1};  // under a texture or a paint colour
inline constexpr engine::Color glass{0.11f, 0.17f, 0.23f, 1};
inline constexpr engine::Color rubber{0.07f, 0.07f, 0.07f, 1};
inline constexpr engine::Color dark_metal{0.1f, 0.1f, 0.11f, 1};

}  // namespace desktop::models::palette
