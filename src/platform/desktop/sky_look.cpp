#include "platform/desktop/sky_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {

SkyLook sky_look(std::string_view texture) {
    // Snow falls out of a low, thick sky; the desert shimmers in a wide haze; grass is clear.
    if (texture == "sky_snow") return {0.0042f, 6};
    if (texture == "sky_desert") return {0.0030f, 8};
    return {};
}

MeshData sky_dome() {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr int segments = 32;
    // Heights of the rings (sines of their elevation), from the horizon to the zenith. Below the
    // horizon the sky would be all fog colour, which the frame is cleared to.
    constexpr float heights[] = {0.0f, 0.02f, 0.05f, 0.1f, 0.17f, 0.27f, 0.4f, 0.6f, 0.8f, 0.93f, 1.0f};
    MeshData m;
    for (float y : heights) {
        const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
        // The first and the last column meet at the back, one at u = 0 and one at u = 1.
        for (int i = 0; i <= segments; ++i) {
            const float around = -pi + 2 * pi * static_cast<float>(i) / segments;
            const float u = static_cast<float>(i) / segments;
            m.vertices.push_back(
                {{ring * std::sin(around), y, ring * std::cos(around)}, {0, -y, 0}, {u, 1 - std::clamp(y, 0.0f, 1.0f)}, {1, 1, 1, 1}});
        }
    }
    constexpr auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < std::size(heights); ++r)
        for (std::uint32_t i = 0; i < segments; ++i) {
            const std::uint32_t a = r * columns + i, b = a + 1, c = a + columns, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    return m;
}

}  // namespace desktop
