#pragma once
// The SDL window with its OpenGL 3.3 core context. SDL types are only named here, so headers
// outside this folder stay free of SDL.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/image.h"
#include "platform/math/vector.h"

struct SDL_Window;
union SDL_Event;

namespace desktop {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts SDL video and opens a resizable window with an OpenGL 3.3 core context, vsynced when
    /// the driver offers it. On failure returns false and leaves the reason in error().
    bool open(const std::string& title, int width, int height);
    [[nodiscard]] const std::string& error() const { return error_; }

    /// The next pending event, if any.
    bool poll(SDL_Event& event);
    /// Drawing surface size in pixels (may differ from the window's size in screen units).
    [[nodiscard]] engine::Vector2 output_size() const;
    /// Window-unit coordinates (mouse events) to drawing pixels.
    [[nodiscard]] engine::Vector2 to_pixels(float x, float y) const;
    /// Shows what was drawn this frame.
    void present();
    /// The pixels drawn so far this frame, before present, opaque (empty, with the reason in
    /// error(), when there is no drawing surface).
    [[nodiscard]] Image read_pixels();
    /// True when presenting waits for the display (vsync is on).
    [[nodiscard]] bool vsynced() const { return vsynced_; }
    /// Seconds per frame of the display the window is on (1/60 when the display does not say).
    [[nodiscard]] double frame_interval() const;
    /// Between a window and desktop fullscreen.
    void toggle_fullscreen();
    void set_clipboard(const std::string& text);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool video_started_ = false;
    bool vsynced_ = false;
    std::string error_;
};

/// True when a display is named (DISPLAY or WAYLAND_DISPLAY) and SDL's video system starts on it.
[[nodiscard]] bool display_available();

}  // namespace desktop
