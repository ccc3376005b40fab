#include "platform/desktop/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>

#include <SDL.h>

#include "platform/desktop/ad_overlay.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/input_mapping.h"
#include "platform/desktop/renderer3d.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/window.h"
#include "platform/engine/application.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {
constexpr const char* font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

double seconds_between(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

struct MainLoop::Parts {
    Window window;
    std::optional<Renderer3d> scene;
    std::optional<UiRenderer> widgets;
    std::optional<AdOverlay> ads;   // before the input, which holds it as its pointer capture
    std::optional<InputMapping> input;
    std::optional<AudioOutput> audio;
    std::string clipboard;
    Uint64 last = 0;
};

MainLoop::MainLoop(engine::World& world, WindowOptions options, Overlay overlay)
    : world_(world), options_(options), overlay_(std::move(overlay)) {}

MainLoop::~MainLoop() { close(); }

bool MainLoop::open() {
    close();
    parts_ = std::make_unique<Parts>();
    Parts& p = *parts_;
    if (!p.window.open("trainsim", options_.width, options_.height)) {
        error_ = p.window.error();
        parts_.reset();
        return false;
    }
    p.scene.emplace(p.window.renderer());
    p.widgets.emplace(p.window.renderer(), font_file);
    p.ads.emplace(world_);
    p.input.emplace(p.window);
    p.input->set_capture(&*p.ads);
    p.audio.emplace(world_.assets().root() / "audio");
    const engine::Vector2 size = p.window.output_size();
    world_.ui().set_screen(size.x, size.y);
    p.clipboard = world_.application().clipboard;

    world_.set_draw_callback([this](engine::World& w) {
        Parts& parts = *parts_;
        parts.scene->draw(w);
        parts.widgets->draw(w, parts.ads->blocks_game() ? nullptr : parts.input->hovered(w));
        parts.ads->draw(*parts.widgets);
        if (overlay_) overlay_(w, *parts.widgets);
        parts.widgets->end_frame();
    });
    p.last = SDL_GetPerformanceCounter();
    return true;
}

void MainLoop::close() {
    if (!parts_) return;
    // The draw callback refers to the parts.
    world_.set_draw_callback({});
    parts_.reset();
}

bool MainLoop::frame(std::optional<float> dt) {
    if (!parts_) return false;
    Parts& p = *parts_;
    SDL_Event event;
    while (p.window.poll(event))
        if (!p.input->handle(event, world_)) return false;

    const Uint64 start = SDL_GetPerformanceCounter();
    const float real_dt = static_cast<float>(seconds_between(p.last, start));
    p.last = start;
    world_.step(dt.value_or(real_dt));
    p.audio->update(world_);
    if (after_draw_) after_draw_(p.window);
    p.window.present();
    last_frame_seconds_ = seconds_between(start, SDL_GetPerformanceCounter());
    if (world_.application().clipboard != p.clipboard) {
        p.clipboard = world_.application().clipboard;
        p.window.set_clipboard(p.clipboard);
    }

    // Vsync sets the pace where the driver honours it (present then waits); the cap covers the
    // displays that do not, a virtual one for instance, so the loop waits instead of spinning.
    if (options_.fps_cap > 0) {
        const double interval = 1.0 / options_.fps_cap;
        if (last_frame_seconds_ < interval) SDL_Delay(static_cast<Uint32>((interval - last_frame_seconds_) * 1000.0));
    }
    return true;
}

}  // namespace desktop
