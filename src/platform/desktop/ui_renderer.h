#pragma once
// Draws the active widgets in hierarchy order (later ones on top) at their screen rectangles:
// images as their sprite (assets/textures/ui/NAME.png) or a coloured rectangle, raw images as
// rectangles, text with a TrueType font rendered into textures, sliders as a track and a knob,
// toggles as a box, and a light frame round the button under the pointer.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <epoxy/gl.h>

#include "platform/desktop/gl/quad_batch.h"
#include "platform/desktop/gl/texture_cache.h"
#include "platform/desktop/painter.h"

struct _TTF_Font;

namespace engine {
class GameObject;
class Selectable;
class World;
}  // namespace engine

namespace desktop {

class UiRenderer : public Painter {
public:
    /// Without the font file, text is left out (logged once). Sprites come from `sprites`.
    UiRenderer(std::filesystem::path font_file, std::filesystem::path sprites);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(std::string& error) { return quads_.init(error); }
    /// Starts a frame on a screen of `width` x `height` pixels.
    void begin(float width, float height);
    /// Gathers every widget; `hovered` (may be null) gets the hover frame.
    void draw(engine::World& world, const engine::Selectable* hovered);
    /// Draws what was gathered since begin() and frees text images not drawn since the last call
    /// (once per frame).
    void end_frame();
    /// The large opaque rectangles gathered so far this frame (see gl::QuadBatch::opaque_rects).
    [[nodiscard]] const std::vector<engine::Rect>& opaque_rects() const { return quads_.opaque_rects(); }
    [[nodiscard]] int draw_calls() const { return quads_.draw_calls(); }

    [[nodiscard]] engine::Vector2 screen() const override { return {width_, height_}; }
    void fill(const engine::Rect& r, engine::Color c) override;
    void outline(const engine::Rect& r, engine::Color c, float thickness = 2) override;
    void text(const engine::Rect& r, std::string_view text, float pixels, engine::Color c) override;
    void image(const engine::Rect& r, std::string_view sprite, engine::Color c) override;

private:
    _TTF_Font* font(int pixels);
    void draw_object(engine::World& world, engine::GameObject& object, const engine::Selectable* hovered);

    /// A text's picture: only the part that has ink, `left` and `top` pixels into the whole
    /// `width` x `height` that the font rendered, which is what is centred in the rectangle.
    struct Rendered {
        GLuint texture = 0;
        int width = 0, height = 0;
        int left = 0, top = 0, inked_width = 0, inked_height = 0;
        bool used = true;
    };
    // text, pixel size, wrap width
    using TextKey = std::tuple<std::string, int, int>;

    gl::QuadBatch quads_;
    gl::TextureCache sprites_;
    std::filesystem::path font_file_;
    float width_ = 1280, height_ = 720;
    bool ttf_started_ = false;
    bool font_missing_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::map<TextKey, Rendered> texts_;
};

}  // namespace desktop
