#include "platform/desktop/main_loop.h"

#include <string>

#include <SDL.h>

#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/input_mapping.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/screenshot.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {

double seconds_now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

/// The window's own keys, taken before the game sees them.
enum class WindowKey { none, stats, fullscreen, screenshot };

WindowKey window_key(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return WindowKey::none;
    switch (e.key.keysym.sym) {
        case SDLK_F3: return WindowKey::stats;
        case SDLK_F11: return WindowKey::fullscreen;
        case SDLK_F12: return WindowKey::screenshot;
        default: return WindowKey::none;
    }
}

// While the game is paused and the player does nothing, a few frames a second keep the screen
// fresh without spending a core on redrawing the same picture.
constexpr int idle_fps = 8;
constexpr double idle_after = 0.5;   // seconds without input

}  // namespace

int run_window(engine::World& world, const std::function<bool()>& keep_running, const Overlay& overlay, const WindowOptions& options) {
    Screen screen;
    std::string error;
    if (!screen.open(options.width, options.height, error)) {
        engine::log().error("engine", "no window: " + error);
        return 2;
    }
    Window& window = screen.window();
    InputMapping input(window);
    screen.attach(world, overlay, &input);

    FramePacer pacer(options.fps_cap, window.vsynced() ? window.frame_interval() : 0);
    double last = seconds_now(), last_input = last;
    std::string clipboard = world.application().clipboard;
    bool running = true;
    while (running && !world.application().quit_requested()) {
        bool shoot = false;
        SDL_Event event;
        while (running && window.poll(event)) {
            if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEMOTION || event.type == SDL_WINDOWEVENT)
                last_input = seconds_now();
            switch (window_key(event)) {
                case WindowKey::stats: screen.toggle_stats(); continue;
                case WindowKey::fullscreen: window.toggle_fullscreen(); continue;
                case WindowKey::screenshot: shoot = true; continue;
                case WindowKey::none: break;
            }
            running = input.handle(event, world);
        }
        if (!running || (keep_running && !keep_running())) break;

        const double start = seconds_now();
        const float dt = static_cast<float>(start - last);
        last = start;
        world.step(dt);
        if (shoot) screen.screenshot(screenshot_name(options.screenshot_folder));
        window.present();
        if (world.application().clipboard != clipboard) {
            clipboard = world.application().clipboard;
            window.set_clipboard(clipboard);
        }
        const double drawn = seconds_now();
        screen.record_frame(drawn, drawn - start);
        const bool idle = world.time().time_scale() == 0 && drawn - last_input > idle_after;
        pacer.set_idle_rate(idle ? idle_fps : 0);
        if (const double wait = pacer.wait(start, drawn); wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    // The draw callback refers to this loop's locals.
    screen.detach(world);
    return 0;
}

}  // namespace desktop
