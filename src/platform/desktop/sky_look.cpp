#include "platform/desktop/sky_look.h"

namespace desktop {

SkyLook sky_look(std::string_view texture) {
    // Snow falls out of a low, thick sky; the desert shimmers in a wide haze; grass is clear.
    if (texture == "sky_snow") return {0.0042f, 6};
    if (texture == "sky_desert") return {0.0030f, 8};
    return {};
}

}  // namespace desktop
