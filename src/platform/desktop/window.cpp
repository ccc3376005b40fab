/*
 * Owns an SDL window and its OpenGL context, and wraps events, sizes, presenting and reading back
 * the picture. open() must succeed first, because the other methods use the window without
 * checking for it. When a step of open() fails, its message goes to error_, and whatever was
 * already made is left for the destructor.
 */
#include "platform/desktop/window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

namespace desktop {

namespace {
// A variable that is set but empty counts as not named.
bool named(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}
}  // namespace

bool display_available() {
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL counts the starts of a subsystem, so this undoes only the start above and leaves a
    // window that is already open alone.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Takes things down in reverse order, the context before its window. The checks cover an open()
// that stopped halfway or never ran.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    video_started_ = true;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // A refusal is no failure of open(); it only leaves vsynced() false, so a caller knows that
    // presenting does not wait.
    vsynced_ = SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

bool Window::poll(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

engine::Vector2 Window::output_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vector2 Window::to_pixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const engine::Vector2 out = output_size();
    // Avoids dividing by zero. Otherwise, with a window 800 units wide and a surface of 1600
    // pixels, x = 100 becomes 200.
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * out.x / static_cast<float>(ww), y * out.y / static_cast<float>(wh)};
}

void Window::present() { SDL_GL_SwapWindow(window_); }

Image Window::read_pixels() {
    Image p;
    const engine::Vector2 size = output_size();
    p.width = static_cast<int>(size.x);
    p.height = static_cast<int>(size.y);
    if (p.width <= 0 || p.height <= 0) {
        error_ = "the window has no drawing surface";
        p = {};
        return p;
    }
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(p.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame being drawn; its contents are undefined after a swap, so the
    // read has to come before present().
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    // GL counts rows from the bottom; pictures start at the top.
    p.rgba.resize(bottom_up.size());
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * row, bottom_up.data() + static_cast<std::size_t>(p.height - 1 - y) * row,
                    row);
    // The alpha left by blending says nothing about the screen, which is opaque.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

double Window::frame_interval() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a refresh rate of 0 when it is unknown, which falls through to 1/60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void Window::toggle_fullscreen() {
    // The desktop flag includes the bit of plain fullscreen, so either mode counts as full and
    // returns to a window.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::set_clipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace desktop
