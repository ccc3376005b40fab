#include "platform/desktop/window.h"

#include <cstdlib>

#include <SDL.h>

namespace desktop {

namespace {
bool named(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}
}  // namespace

bool display_available() {
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    video_started_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a GPU driver the software renderer still draws everything we need.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("SDL renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

bool Window::poll(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

engine::Vector2 Window::output_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vector2 Window::to_pixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const engine::Vector2 out = output_size();
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * out.x / static_cast<float>(ww), y * out.y / static_cast<float>(wh)};
}

Image Window::read_pixels() {
    Image image;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        error_ = std::string("SDL output size: ") + SDL_GetError();
        return image;
    }
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // ABGR8888 packs R, G, B, A into memory in that order on a little-endian machine; RGBA32 names
    // that layout on either.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        error_ = std::string("SDL read pixels: ") + SDL_GetError();
        image.rgba.clear();
        return image;
    }
    image.width = w;
    image.height = h;
    return image;
}

void Window::present() { SDL_RenderPresent(renderer_); }

double Window::frame_interval() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void Window::set_clipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace desktop
