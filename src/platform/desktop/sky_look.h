#pragma once
// How an environment's sky looks on screen beyond its texture: how thick its fog is and how far
// up the horizon haze reaches; and the dome the sky is drawn on.

#include <string_view>

#include "platform/desktop/models/mesh_data.h"

namespace desktop {

struct SkyLook {
    float fog_density = 0.0022f;  // per metre, in the squared-exponential fog
    float haze = 14;              // larger: a thinner band of fog colour above the horizon
};

/// The look of the sky texture `texture` ("sky_grass", "sky_snow", "sky_desert"); the grass look
/// for any other.
[[nodiscard]] SkyLook sky_look(std::string_view texture);

/// A dome of unit directions round the eye from the horizon up, seen from inside (below the
/// horizon the frame's clear colour, the fog colour the sky fades to there, shows). The sky
/// texture wraps once round the horizon (u) and runs from the zenith (v = 0) to the horizon
/// (v = 1). Rings are closest near the horizon, where the haze changes fastest.
[[nodiscard]] MeshData sky_dome();

}  // namespace desktop
