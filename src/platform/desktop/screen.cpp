/*
 * Owns the window and the two renderers and runs one frame through them whenever the world calls
 * back or a redraw is asked for. Widgets, overlay and statistics are gathered first, the scene is
 * drawn next with the opaque rectangles they reported, and the widget frame is ended last. open()
 * has to succeed before anything is attached, since the renderers exist only after it.
 */
#include "platform/desktop/screen.h"

#include <fmt/format.h>

#include "platform/desktop/image.h"
#include "platform/desktop/input_mapping.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {
constexpr const char* font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

// The window comes first because the textures and shaders need its OpenGL context. The scene keeps
// a reference to the texture cache, so the cache is made before it.
bool Screen::open(int width, int height, std::string& error) {
    if (!window_.open("trainsim", width, height)) {
        error = window_.error();
        return false;
    }
    const auto textures = engine::AssetDatabase::default_root() / "textures";
    textures_ = std::make_unique<gl::TextureCache>(textures);
    scene_ = std::make_unique<Renderer3d>(*textures_);
    widgets_ = std::make_unique<UiRenderer>(font_file, textures / "ui");
    // A failed scene init skips the widgets' init, so `error` keeps the first reason.
    return scene_->init(error) && widgets_->init(error);
}

void Screen::attach(engine::World& world, Overlay overlay, const InputMapping* input) {
    overlay_ = std::move(overlay);
    input_ = input;
    const engine::Vector2 size = window_.output_size();
    world.ui().set_screen(size.x, size.y);
    // The callback captures this screen by pointer, so the screen must stay in place until
    // detach() replaces the callback with an empty one.
    world.set_draw_callback([this](engine::World& w) {
        if (drawing_) draw(w);
    });
}

void Screen::detach(engine::World& world) { world.set_draw_callback({}); }

void Screen::draw(engine::World& world) {
    const engine::Vector2 size = window_.output_size();
    // The camera eases on the game's own clock, so a scripted run looks as a played one does.
    // The widgets are gathered first, so that the scene skips what their opaque parts cover.
    widgets_->begin(size.x, size.y);
    widgets_->draw(world, input_ ? input_->hovered(world) : nullptr);
    if (overlay_) overlay_(world, *widgets_);
    if (show_stats_) draw_stats();
    // opaque_rects() is read only after the overlay and the statistics have added their parts.
    scene_->draw(world, static_cast<int>(size.x), static_cast<int>(size.y), world.time().unscaled_delta_time(), widgets_->opaque_rects());
    widgets_->end_frame();
    draw_calls_ = scene_->draw_calls() + widgets_->draw_calls();
}

void Screen::draw_stats() {
    const FrameSummary s = stats_.summary();
    // The draw-call figure is the previous frame's, because draw_calls_ is summed at the end of
    // draw().
    const std::string line =
        fmt::format("{} fps   median {:.1f} ms   worst {:.1f} ms   {} draw calls", s.frames, s.median_ms, s.worst_ms, draw_calls_);
    // Sizes are given for the reference height: a window twice as high has scale 2, so the box
    // starts at 16, 16 and measures 1040 by 60.
    const float scale = widgets_->screen().y / engine::RectTransform::reference_height;
    const engine::Rect r{8 * scale, 8 * scale, 520 * scale, 30 * scale};
    widgets_->fill(r, {0, 0, 0, 0.65f});
    widgets_->text(r, line, 16 * scale, {0.6f, 1, 0.6f, 1});
}

bool Screen::screenshot(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error_code a failure here does not throw, and the result of the write below decides
    // the outcome.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const Image image = window_.read_pixels();
    const std::string error = image.rgba.empty() ? "cannot read the window's pixels: " + window_.error() : write_png(image, file);
    if (!error.empty()) {
        engine::log().error("render", "screenshot not saved: " + error);
        return false;
    }
    engine::log().debug("render", "screenshot saved to " + file.string());
    return true;
}

}  // namespace desktop
