#pragma once
// Flat drawing on top of the scene and its widgets, in screen pixels. Overlays drawn by other
// layers go through it (a shown ad is drawn here, labelled as a test ad), so they never touch SDL.

#include <functional>
#include <string_view>

#include "platform/engine/ui.h"
#include "platform/math/color.h"

namespace engine {
class World;
}

namespace desktop {

class Painter {
public:
    virtual ~Painter() = default;
    /// Screen size in pixels.
    [[nodiscard]] virtual engine::Vector2 screen() const = 0;
    virtual void fill(const engine::Rect& r, engine::Color c) = 0;
    /// A frame of `thickness` pixels inside `r`.
    virtual void outline(const engine::Rect& r, engine::Color c, float thickness = 2) = 0;
    /// Text centred in `r`, wrapped at its width; `pixels` is the font height on the screen.
    virtual void text(const engine::Rect& r, std::string_view text, float pixels, engine::Color c) = 0;
    /// The sprite assets/textures/ui/NAME.png stretched over `r`, tinted `c`; a plain fill in `c`
    /// when there is no such file (or no way to draw sprites).
    virtual void image(const engine::Rect& r, std::string_view /*sprite*/, engine::Color c) { fill(r, c); }
};

/// Drawn after the widgets in every frame.
using Overlay = std::function<void(engine::World&, Painter&)>;

}  // namespace desktop
