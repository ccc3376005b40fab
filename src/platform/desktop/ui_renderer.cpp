/*
 * Turns widgets and painter calls into plain or textured rectangles, gathered in one quad batch. A
 * frame runs begin(), then draw() and other painter calls, then end_frame(), which flushes the
 * batch. text() keeps a cache of rendered strings by text, size and wrap width; it marks the
 * entries it uses, and end_frame() frees the unmarked ones. Fonts are opened by pixel size when
 * first needed and kept until destruction. A font failure sets a flag that stops new text from
 * being rendered, while everything else is still drawn.
 */
#include "platform/desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

using engine::Color;
using engine::Rect;

namespace {

// Moves each channel 60% of the way to white, so 0.5 becomes 0.8. The result is opaque even when
// the colour given is transparent.
Color lighter(Color c) { return {c.r + (1 - c.r) * 0.6f, c.g + (1 - c.g) * 0.6f, c.b + (1 - c.b) * 0.6f, 1}; }

/// The smallest rectangle of an RGBA surface that holds every pixel that is not fully transparent.
struct Ink {
    int left = 0, top = 0, width = 0, height = 0;
};

Ink inked_part(const SDL_Surface& rgba) {
    // The bounds start crossed, so `right` is still -1 at the end when no pixel has ink. A single
    // inked pixel at column 3 leaves left = right = 3, hence the + 1 in the width.
    int left = rgba.w, right = -1, top = rgba.h, bottom = -1;
    for (int y = 0; y < rgba.h; ++y) {
        // Steps by pitch, because a surface's rows may be padded beyond width * 4 bytes.
        const auto* row = static_cast<const unsigned char*>(rgba.pixels) + static_cast<std::ptrdiff_t>(y) * rgba.pitch;
        for (int x = 0; x < rgba.w; ++x)
            if (row[x * 4 + 3] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

UiRenderer::UiRenderer(std::filesystem::path font_file, std::filesystem::path sprites)
    : sprites_(std::move(sprites)), font_file_(std::move(font_file)) {
    ttf_started_ = TTF_Init() == 0;
    if (!ttf_started_) {
        engine::log().warning("ui", std::string("text is not drawn: ") + TTF_GetError());
        // Makes font() give up at once, so the warning is not followed by another for each text.
        font_missing_ = true;
    }
}

// Needs the GL context still current for the textures, and closes the fonts before TTF_Quit()
// shuts the library down.
UiRenderer::~UiRenderer() {
    for (auto& [key, r] : texts_) glDeleteTextures(1, &r.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttf_started_) TTF_Quit();
}

void UiRenderer::begin(float width, float height) {
    width_ = width;
    height_ = height;
    quads_.begin(width, height);
}

void UiRenderer::fill(const Rect& r, Color c) { quads_.add(r, c); }

void UiRenderer::image(const Rect& r, std::string_view sprite, Color c) {
    if (!sprite.empty() && sprites_.has(sprite))
        quads_.add(r, c, sprites_.get(sprite));
    else
        fill(r, c);
}

void UiRenderer::outline(const Rect& r, Color c, float thickness) {
    // Capped at half the smaller side so that opposite bars do not overlap: a 10 by 4 rectangle
    // with thickness 3 gets bars of 2, which fill it.
    const float t = std::min({thickness, r.width / 2, r.height / 2});
    if (t <= 0) return;
    fill({r.x, r.y, r.width, t}, c);
    fill({r.x, r.y + r.height - t, r.width, t}, c);
    // The side bars run between the top and bottom ones, so a translucent colour is not blended
    // twice in the corners.
    fill({r.x, r.y + t, t, r.height - 2 * t}, c);
    fill({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

TTF_Font* UiRenderer::font(int pixels) {
    if (font_missing_) return nullptr;
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixels);
    if (!f) {
        engine::log().warning("ui", "text is not drawn: cannot open the font " + font_file_.string() + ": " + TTF_GetError());
        // One failure ends the attempts for every size. Strings already in the cache are still
        // drawn, since text() asks for a font only on a miss.
        font_missing_ = true;
        return nullptr;
    }
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixels, f);
    return f;
}

void UiRenderer::text(const Rect& r, std::string_view text, float pixels, Color c) {
    // Leaves the cache entry unmarked too, so a label faded out for a whole frame is rendered anew
    // when it returns.
    if (text.empty() || c.a <= 0) return;
    const int size = std::clamp(static_cast<int>(std::lround(pixels)), 4, 400);
    // Part of the key because it decides the line breaks. SDL_ttf takes 0 as breaking only at
    // newlines.
    const int wrap = std::max(0, static_cast<int>(r.width));
    TextKey key{std::string(text), size, wrap};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(size);
        if (!f) return;
        // Rendered white once; the colour is the quad's tint.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(f, std::get<0>(key).c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
        // Nothing is cached on this path, so the same text is tried again at the next call.
        if (!surface) return;
        // On a little-endian machine this format lies in memory as the bytes R, G, B, A, which
        // puts alpha at byte 3, where inked_part() looks for it.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return;
        // The font leaves wide empty margins (a wrapped line is as wide as its rectangle), and
        // blending them would only cost time: only the inked part is kept.
        const Ink ink = inked_part(*rgba);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height) * 4);
        for (int y = 0; y < ink.height; ++y)
            std::copy_n(static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(ink.top + y) * rgba->pitch +
                            static_cast<std::ptrdiff_t>(ink.left) * 4,
                        ink.width * 4, pixels.data() + static_cast<std::ptrdiff_t>(y) * ink.width * 4);
        Rendered rendered{0, rgba->w, rgba->h, ink.left, ink.top, ink.width, ink.height, true};
        SDL_FreeSurface(rgba);
        // Text without ink, such as spaces, is cached with texture 0, so it is not rendered again
        // every frame and the check further down skips it.
        if (ink.width > 0) {
            // The filter calls below act on whichever texture is bound, so they rely on the new
            // one being left bound here.
            rendered.texture = gl::TextureCache::from_pixels(pixels.data(), ink.width, ink.height, false);
            // Text is drawn pixel for pixel at whole-pixel positions, where the nearest texel is
            // what filtering would give, for less work a pixel.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        it = texts_.emplace(std::move(key), rendered).first;
    }
    Rendered& t = it->second;
    t.used = true;
    if (!t.texture) return;
    // Centres the whole rendered picture, then shifts by the ink's offset, so trimming does not
    // move the text. For x 100, width 200, a picture 150 wide and ink 10 in, the quad starts at
    // 125 + 10 = 135.
    const Rect at{std::round(r.x + (r.width - static_cast<float>(t.width)) / 2) + static_cast<float>(t.left),
                  std::round(r.y + (r.height - static_cast<float>(t.height)) / 2) + static_cast<float>(t.top),
                  static_cast<float>(t.inked_width), static_cast<float>(t.inked_height)};
    quads_.add(at, c, t.texture);
}

void UiRenderer::end_frame() {
    quads_.flush();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            // Each entry has to be drawn again before the next call to survive it.
            it->second.used = false;
            ++it;
        }
    }
}

void UiRenderer::draw_object(engine::World& world, engine::GameObject& object, const engine::Selectable* hovered) {
    const Rect r = world.ui().screen_rect(object);
    // Font sizes are meant for the reference height; on a screen twice as high, size 20 is drawn
    // at 40 pixels.
    const float scale = world.ui().screen().y / engine::RectTransform::reference_height;
    for (const auto& component : object.components()) {
        if (!component->is_active_and_enabled()) continue;
        engine::Component* c = component.get();
        if (auto* image = dynamic_cast<engine::Image*>(c)) {
            // A partly filled image shows the left part of its sprite, not a squeezed whole one.
            const float amount = image->fill_amount();
            const Rect part{r.x, r.y, r.width * amount, r.height};
            if (!image->sprite.empty() && sprites_.has(image->sprite.name))
                quads_.add(part, image->color, sprites_.get(image->sprite.name), 0, 0, amount, 1);
            else
                fill(part, image->color);
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(c)) {
            fill(r, raw->color);
        } else if (auto* label = dynamic_cast<engine::Text*>(c)) {
            text(r, label->text, static_cast<float>(label->font_size) * scale, label->color);
        } else if (auto* slider = dynamic_cast<engine::Slider*>(c)) {
            const float track_h = std::max(2.0f, r.height * 0.2f);
            fill({r.x, r.y + (r.height - track_h) / 2, r.width, track_h}, {0.25f, 0.25f, 0.25f, 0.9f});
            const float knob = std::max(6.0f, r.height * 0.8f);
            // The knob is centred on the value, so at either end half of it sticks out past the
            // track.
            const float cx = r.x + r.width * std::clamp(slider->normalized_value(), 0.0f, 1.0f);
            const Rect k{cx - knob / 2, r.y + (r.height - knob) / 2, knob, knob};
            fill(k, slider->interactable ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.6f, 0.6f, 0.6f, 1});
            outline(k, {0.2f, 0.2f, 0.2f, 1}, 1);
        } else if (auto* toggle = dynamic_cast<engine::Toggle*>(c)) {
            const float side = std::min(r.width, r.height) * 0.6f;
            // The left margin equals the top one: in a rectangle of 200 by 40 the box is 24 wide
            // and sits 8 from the left, top and bottom.
            const Rect box{r.x + (r.height - side) / 2, r.y + (r.height - side) / 2, side, side};
            fill(box, {1, 1, 1, 1});
            outline(box, {0.2f, 0.2f, 0.2f, 1}, 2);
            if (toggle->is_on()) fill({box.x + side * 0.25f, box.y + side * 0.25f, side * 0.5f, side * 0.5f}, {0.15f, 0.5f, 0.2f, 1});
        }
    }
    // A full-screen button is a backdrop that keeps clicks from the panels under it, not a target.
    const bool backdrop = r.width >= world.ui().screen().x && r.height >= world.ui().screen().y;
    // Comes after the component loop so that the frame lies over the button's own image.
    if (hovered && &hovered->game_object() == &object && dynamic_cast<const engine::Button*>(hovered) && !backdrop) {
        auto image = object.get_component<engine::Image>();
        outline(r, lighter(image ? image->color : Color{0.8f, 0.8f, 0.8f, 1}), std::max(2.0f, 3 * scale));
    }
}

void UiRenderer::draw(engine::World& world, const engine::Selectable* hovered) {
    for (engine::GameObject* o : world.ui().widgets(world)) draw_object(world, *o, hovered);
}

}  // namespace desktop
