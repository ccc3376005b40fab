#pragma once
// How an environment's sky looks on screen beyond its texture: how thick its fog is and how far
// up the horizon haze reaches.

#include <string_view>

namespace desktop {

struct SkyLook {
    float fog_density = 0.0022f;   // per metre, in the squared-exponential fog
    float haze = 14;               // larger: a thinner band of fog colour above the horizon
};

/// The look of the sky texture `texture` ("sky_grass", "sky_snow", "sky_desert"); the grass look
/// for any other.
[[nodiscard]] SkyLook sky_look(std::string_view texture);

}  // namespace desktop
