#pragma once
// Every texture the game draws, painted from code: the ground and track of each environment,
// the skies, the materials of stations, roads and buildings, and the signs' faces.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image.h"

namespace tools::texture {

struct Generated {
    std::string name;  // the file is NAME.png
    std::function<Image()> paint;
};

/// The whole set, in a fixed order.
[[nodiscard]] std::vector<Generated> all_textures();

}  // namespace tools::texture
