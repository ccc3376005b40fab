#pragma once
// Where each part of a shown ad goes on the screen, what it says and what pressing it does to the
// ad. Plain data from the simulators' view, so the overlay is tested without a window.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ui.h"
#include "platform/math/color.h"
#include "platform/sdk/screen.h"

namespace engine {
class World;
}

namespace desktop {

struct AdPart {
    engine::Rect rect;
    engine::Color fill{0, 0, 0, 0};    // transparent: not filled
    engine::Color border{0, 0, 0, 0};  // transparent: no outline
    std::string text;
    float text_pixels = 0;
    engine::Color ink{1, 1, 1, 1};
    std::optional<sdk::ViewerAction> action;  // what a press on it does
};

struct AdLayout {
    std::uint64_t ad = 0;
    std::string link;           // opened by a click
    bool full_screen = false;   // covers the game and takes all its input
    std::vector<AdPart> parts;  // drawn in order, the last on top
};

/// The name a network shows itself by ("AdMob", "Audience Network", "Orvix").
[[nodiscard]] std::string network_title(const std::string& network);

/// Density-independent units to pixels on a screen of that height (a phone held sideways is
/// 360 units high).
[[nodiscard]] float pixels_per_unit(engine::Vector2 screen);

/// The banner's rectangle in pixels: its size at its edge and alignment, kept inside the screen.
[[nodiscard]] engine::Rect banner_rect(const sdk::BannerSpot& spot, engine::Vector2 screen);

/// The parts of `ad` on a screen of `screen` pixels, `elapsed` seconds after it came on. A native
/// ad's parts follow its scene objects in `world` (none while they are inactive).
[[nodiscard]] AdLayout lay_out(const sdk::Shown& ad, engine::Vector2 screen, double elapsed, engine::World& world);

}  // namespace desktop
