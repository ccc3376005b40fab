#include "platform/desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

using engine::Color;
using engine::Rect;

namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_FRect to_sdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

Color lighter(Color c) { return {c.r + (1 - c.r) * 0.6f, c.g + (1 - c.g) * 0.6f, c.b + (1 - c.b) * 0.6f, 1}; }

unsigned packed(Color c) {
    return static_cast<unsigned>(byte(c.r)) << 24 | static_cast<unsigned>(byte(c.g)) << 16 | static_cast<unsigned>(byte(c.b)) << 8 | byte(c.a);
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, std::filesystem::path font_file) : renderer_(renderer), font_file_(std::move(font_file)) {
    ttf_started_ = TTF_Init() == 0;
    if (!ttf_started_) {
        engine::log().warning("ui", std::string("text is not drawn: ") + TTF_GetError());
        font_missing_ = true;
    }
}

UiRenderer::~UiRenderer() {
    for (auto& [key, r] : texts_) SDL_DestroyTexture(r.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttf_started_) TTF_Quit();
}

engine::Vector2 UiRenderer::screen() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void UiRenderer::fill(const Rect& r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    const SDL_FRect f = to_sdl(r);
    SDL_RenderFillRectF(renderer_, &f);
}

void UiRenderer::outline(const Rect& r, Color c, float thickness) {
    const float t = std::min({thickness, r.width / 2, r.height / 2});
    if (t <= 0) return;
    fill({r.x, r.y, r.width, t}, c);
    fill({r.x, r.y + r.height - t, r.width, t}, c);
    fill({r.x, r.y + t, t, r.height - 2 * t}, c);
    fill({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

TTF_Font* UiRenderer::font(int pixels) {
    if (font_missing_) return nullptr;
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixels);
    if (!f) {
        engine::log().warning("ui", "text is not drawn: cannot open the font " + font_file_.string() + ": " + TTF_GetError());
        font_missing_ = true;
        return nullptr;
    }
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixels, f);
    return f;
}

void UiRenderer::text(const Rect& r, std::string_view text, float pixels, Color c) {
    if (text.empty() || c.a <= 0) return;
    const int size = std::clamp(static_cast<int>(std::lround(pixels)), 4, 400);
    const int wrap = std::max(0, static_cast<int>(r.width));
    TextKey key{std::string(text), size, wrap, packed(c)};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(size);
        if (!f) return;
        const SDL_Color colour{byte(c.r), byte(c.g), byte(c.b), 255};
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, std::get<0>(key).c_str(), colour, static_cast<Uint32>(wrap));
        if (!surface) return;
        Rendered rendered{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, true};
        SDL_FreeSurface(surface);
        if (!rendered.texture) return;
        SDL_SetTextureAlphaMod(rendered.texture, byte(c.a));
        it = texts_.emplace(std::move(key), rendered).first;
    }
    Rendered& t = it->second;
    t.used = true;
    const SDL_FRect at{r.x + (r.width - static_cast<float>(t.width)) / 2, r.y + (r.height - static_cast<float>(t.height)) / 2,
                       static_cast<float>(t.width), static_cast<float>(t.height)};
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &at);
}

void UiRenderer::end_frame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void UiRenderer::draw_object(engine::World& world, engine::GameObject& object, const engine::Selectable* hovered) {
    const Rect r = world.ui().screen_rect(object);
    const float scale = world.ui().screen().y / engine::RectTransform::reference_height;
    for (const auto& component : object.components()) {
        if (!component->is_active_and_enabled()) continue;
        engine::Component* c = component.get();
        if (auto* image = dynamic_cast<engine::Image*>(c)) {
            fill({r.x, r.y, r.width * image->fill_amount(), r.height}, image->color);
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(c)) {
            fill(r, raw->color);
        } else if (auto* label = dynamic_cast<engine::Text*>(c)) {
            text(r, label->text, static_cast<float>(label->font_size) * scale, label->color);
        } else if (auto* slider = dynamic_cast<engine::Slider*>(c)) {
            const float track_h = std::max(2.0f, r.height * 0.2f);
            fill({r.x, r.y + (r.height - track_h) / 2, r.width, track_h}, {0.25f, 0.25f, 0.25f, 0.9f});
            const float knob = std::max(6.0f, r.height * 0.8f);
            const float cx = r.x + r.width * std::clamp(slider->normalized_value(), 0.0f, 1.0f);
            const Rect k{cx - knob / 2, r.y + (r.height - knob) / 2, knob, knob};
            fill(k, slider->interactable ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.6f, 0.6f, 0.6f, 1});
            outline(k, {0.2f, 0.2f, 0.2f, 1}, 1);
        } else if (auto* toggle = dynamic_cast<engine::Toggle*>(c)) {
            const float side = std::min(r.width, r.height) * 0.6f;
            const Rect box{r.x + (r.height - side) / 2, r.y + (r.height - side) / 2, side, side};
            fill(box, {1, 1, 1, 1});
            outline(box, {0.2f, 0.2f, 0.2f, 1}, 2);
            if (toggle->is_on()) fill({box.x + side * 0.25f, box.y + side * 0.25f, side * 0.5f, side * 0.5f}, {0.15f, 0.5f, 0.2f, 1});
        }
    }
    if (hovered && &hovered->game_object() == &object && dynamic_cast<const engine::Button*>(hovered)) {
        auto image = object.get_component<engine::Image>();
        outline(r, lighter(image ? image->color : Color{0.8f, 0.8f, 0.8f, 1}), std::max(2.0f, 3 * scale));
    }
}

void UiRenderer::draw(engine::World& world, const engine::Selectable* hovered) {
    for (engine::GameObject* o : world.scene_order())
        if (o->active_in_hierarchy() && o->get_component<engine::RectTransform>()) draw_object(world, *o, hovered);
}

}  // namespace desktop
