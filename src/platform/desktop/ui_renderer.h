#pragma once
// Draws the active widgets in hierarchy order (later ones on top) at their screen rectangles:
// images and raw images as filled rectangles, text with a TrueType font, sliders as a track and a
// knob, toggles as a box, and a light frame round the button under the pointer.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/desktop/painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {
class GameObject;
class Selectable;
class World;
}  // namespace engine

namespace desktop {

class UiRenderer : public Painter {
public:
    /// Without the font file, text is left out (logged once).
    UiRenderer(SDL_Renderer* renderer, std::filesystem::path font_file);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws every widget; `hovered` (may be null) gets the hover frame.
    void draw(engine::World& world, const engine::Selectable* hovered);
    /// Frees text images not drawn since the last call (once per frame).
    void end_frame();

    [[nodiscard]] engine::Vector2 screen() const override;
    void fill(const engine::Rect& r, engine::Color c) override;
    void outline(const engine::Rect& r, engine::Color c, float thickness = 2) override;
    void text(const engine::Rect& r, std::string_view text, float pixels, engine::Color c) override;

private:
    _TTF_Font* font(int pixels);
    void draw_object(engine::World& world, engine::GameObject& object, const engine::Selectable* hovered);

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool used = true;
    };
    // text, pixel size, wrap width, colour as 0xRRGGBBAA
    using TextKey = std::tuple<std::string, int, int, unsigned>;

    SDL_Renderer* renderer_;
    std::filesystem::path font_file_;
    bool ttf_started_ = false;
    bool font_missing_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::map<TextKey, Rendered> texts_;
};

}  // namespace desktop
