#pragma once
// Everything drawn in the window each frame: the 3D scene, the widgets, the overlay of other
// layers and, on request, the frame-time overlay. The world draws through it while it steps.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/frame_stats.h"
#include "platform/desktop/gl/texture_cache.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/renderer3d.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/window.h"

namespace engine {
class World;
}

namespace desktop {

class InputMapping;

class Screen {
public:
    /// Opens the window of `width` x `height` and makes the GL resources; false with the reason
    /// in `error`.
    bool open(int width, int height, std::string& error);
    /// The world draws into this screen from now on; `overlay` draws over the widgets and
    /// `input` (may be null) tells which button is hovered.
    void attach(engine::World& world, Overlay overlay, const InputMapping* input);
    /// The world stops drawing here (call before either goes away).
    void detach(engine::World& world);

    /// Draws the world as it stands, without a step (a frame shown again).
    void redraw(engine::World& world) { draw(world); }
    /// While false the world's steps draw nothing (steps whose picture is not shown).
    void set_drawing(bool on) { drawing_ = on; }
    /// Writes the frame drawn last as a PNG, logging the file or the failure; true when written.
    bool screenshot(const std::filesystem::path& file);
    /// Records a frame's time for the overlay.
    void record_frame(double now, double seconds) { stats_.record(now, seconds); }
    void toggle_stats() { show_stats_ = !show_stats_; }
    [[nodiscard]] Window& window() { return window_; }
    /// Draw calls of the last frame (scene and widgets).
    [[nodiscard]] int draw_calls() const { return draw_calls_; }

private:
    void draw(engine::World& world);
    void draw_stats();

    Window window_;
    std::unique_ptr<gl::TextureCache> textures_;
    std::unique_ptr<Renderer3d> scene_;
    std::unique_ptr<UiRenderer> widgets_;
    Overlay overlay_;
    const InputMapping* input_ = nullptr;
    FrameStats stats_;
    bool show_stats_ = false;
    bool drawing_ = true;
    int draw_calls_ = 0;
};

}  // namespace desktop
