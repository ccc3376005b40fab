#include "platform/desktop/main_loop.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "platform/desktop/ad_overlay.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/input_mapping.h"
#include "platform/desktop/renderer3d.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/window.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {
constexpr const char* font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

int run_window(engine::World& world, const std::function<bool()>& keep_running, const Overlay& overlay) {
    Window window;
    if (!window.open("trainsim", 1280, 720)) {
        engine::log().error("engine", "no window: " + window.error());
        return 2;
    }
    Renderer3d scene(window.renderer());
    UiRenderer widgets(window.renderer(), font_file);
    InputMapping input(window);
    AudioOutput audio(world.assets().root() / "audio");
    AdOverlay ads(world);
    input.set_capture(&ads);
    const engine::Vector2 size = window.output_size();
    world.ui().set_screen(size.x, size.y);

    world.set_draw_callback([&](engine::World& w) {
        scene.draw(w);
        widgets.draw(w, ads.blocks_game() ? nullptr : input.hovered(w));
        ads.draw(widgets);
        if (overlay) overlay(w, widgets);
        widgets.end_frame();
    });

    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    const double interval = window.frame_interval();
    Uint64 last = SDL_GetPerformanceCounter();
    std::string clipboard = world.application().clipboard;
    bool running = true;
    while (running && !world.application().quit_requested()) {
        SDL_Event event;
        while (running && window.poll(event)) running = input.handle(event, world);
        if (!running || (keep_running && !keep_running())) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / ticks_per_second);
        last = now;
        world.step(dt);
        audio.update(world);
        window.present();
        if (world.application().clipboard != clipboard) {
            clipboard = world.application().clipboard;
            window.set_clipboard(clipboard);
        }
        // Vsync sets the pace. A frame far shorter than the display's means the driver ignores it
        // (a virtual display), so wait out the rest instead of spinning.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks_per_second;
        if (spent < interval / 2) SDL_Delay(static_cast<Uint32>(std::max(0.0, (interval - spent) * 1000.0)));
    }
    // The callback refers to this loop's locals.
    world.set_draw_callback({});
    return 0;
}

}  // namespace desktop
