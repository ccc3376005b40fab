#pragma once
// The SDL window with its renderer. SDL types are only named here, so headers outside this folder
// stay free of SDL.

#include <string>

#include "platform/desktop/image.h"
#include "platform/math/vector.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace desktop {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts SDL video and opens a resizable window with a vsynced renderer. On failure returns
    /// false and leaves the reason in error().
    bool open(const std::string& title, int width, int height);
    [[nodiscard]] const std::string& error() const { return error_; }

    /// The next pending event, if any.
    bool poll(SDL_Event& event);
    /// Drawing surface size in pixels (may differ from the window's size in screen units).
    [[nodiscard]] engine::Vector2 output_size() const;
    /// Window-unit coordinates (mouse events) to drawing pixels.
    [[nodiscard]] engine::Vector2 to_pixels(float x, float y) const;
    /// The pixels drawn so far this frame, before present (empty, with the reason in error(), when
    /// the renderer cannot read them back).
    [[nodiscard]] Image read_pixels();
    /// Shows what was drawn this frame.
    void present();
    /// Seconds per frame of the display the window is on (1/60 when the display does not say).
    [[nodiscard]] double frame_interval() const;
    void set_clipboard(const std::string& text);

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool video_started_ = false;
    std::string error_;
};

/// True when a display is named (DISPLAY or WAYLAND_DISPLAY) and SDL's video system starts on it.
[[nodiscard]] bool display_available();

}  // namespace desktop
