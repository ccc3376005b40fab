#include "app/play.h"

#include <ostream>
#include <string>

#include <fmt/format.h>

#include "platform/desktop/main_loop.h"
#include "platform/desktop/window.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace app {

namespace {

/// The start scene (build index 0) in a window, with the same world as a headless run.
int play_in_window(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    auto world = make_world(options, /*headless=*/false);
    auto& scenes = world->scenes();
    if (scenes.build_list().empty()) {
        err << "trainsim: no start scene (the build list is empty)\n";
        return 2;
    }
    const std::string start = scenes.build_list().front();
    if (!scenes.load_now(start)) {
        err << "trainsim: the start scene '" << start << "' failed to load\n";
        return 2;
    }
    out << "trainsim: playing in a window (closing the window ends the game; Escape goes back a screen)" << std::endl;
    return desktop::run_window(*world, [] { return true; });
}

}  // namespace

int run_play(HeadlessOptions options, std::ostream& out, std::ostream& err) {
    if (desktop::display_available()) return play_in_window(options, out, err);
    out << "trainsim: no display to open a window on; playing headless\n";

    // The autoplay script presses the buttons a player would press.
    options.script = engine::AssetDatabase::default_root() / "scripts" / "play.script";
    engine::log().set_terminal(false);
    RunnerHooks hooks;
    int log_sink = 0;
    hooks.before_start = [&out, &log_sink](engine::World& world) {
        world.recorder().add_sink([&out](const engine::Event& e) {
            if (e.kind == "scene") out << fmt::format("[{:6.2f} s] scene '{}' loaded\n", e.t, e.details.value("name", ""));
        });
        log_sink = engine::log().add_sink([&out, &world](const engine::LogLine& l) {
            // The account is what the player did; the ad package's own notices stay in the log.
            const bool error = l.level == engine::LogLevel::error && l.category != "ads";
            if ((l.category == "game" && l.text.rfind("autopilot: ", 0) == 0) || error)
                out << fmt::format("[{:6.2f} s] {}{}\n", world.time().time(), error ? "error: " : "",
                                   error ? l.text : l.text.substr(std::string("autopilot: ").size()));
        });
    };
    hooks.after_run = [&log_sink, &out](engine::World& world) {
        engine::log().remove_sink(log_sink);
        out << fmt::format("trainsim: {} coins, levels open up to {}\n", world.prefs().get_int("coins"), world.prefs().get_int("unlock_level"));
    };
    const int status = run_headless(options, hooks, out, err);
    out << (status == 0 ? "trainsim: the run ended as expected\n" : "trainsim: the run did not end as expected\n");
    return status;
}

}  // namespace app
