/*
 * Chains three callbacks onto the runner's hooks so that a run also shows itself in a window and
 * saves numbered pictures. Each callback first runs the one that was installed before it. They
 * share the window and the last shot number through shared pointers, because they outlive the
 * function that creates them.
 */
#include "app/debug_shots.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/screen.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"

namespace app {

void add_debug_shots(RunnerHooks& hooks) {
    const char* folder = std::getenv("TRAINSIM_DEBUG_SHOTS");
    if (!folder || !*folder) return;
    auto screen = std::make_shared<desktop::Screen>();
    auto last = std::make_shared<int>(0);
    const std::filesystem::path dir = folder;
    auto before = hooks.before_start;
    hooks.before_start = [before, screen](engine::World& world) {
        if (before) before(world);
        std::string error;
        if (!screen->open(1280, 720, error)) {
            engine::log().error("render", "debug shots: no window: " + error);
            return;
        }
        screen->attach(world, {}, nullptr);
    };
    auto every = hooks.every_frame;
    hooks.every_frame = [every, screen, last, dir](engine::World& world) {
        if (every) every(world);
        const int n = world.prefs().get_int("debug_shot");
        // The last number starts at 0, so a first value of 0 takes no picture. Going from 3 to 4
        // writes shot_4.png once, however many frames the 4 then stays.
        if (n != *last) {
            *last = n;
            screen->screenshot(dir / ("shot_" + std::to_string(n) + ".png"));
        }
        screen->window().present();
    };
    auto after = hooks.after_run;
    hooks.after_run = [after, screen](engine::World& world) {
        if (after) after(world);
        screen->detach(world);
    };
}

}  // namespace app
