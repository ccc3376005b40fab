#include "app/play.h"

#include <cstdlib>
#include <ostream>

#include <fmt/format.h>

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace app {

int run_play(HeadlessOptions options, std::ostream& out, std::ostream& err) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        out << "trainsim: the window front end is not built yet; playing headless\n";
    else
        out << "trainsim: no display; playing headless\n";

    // The autoplay script presses the buttons a player would press.
    options.script = engine::AssetDatabase::default_root() / "scripts" / "play.script";
    engine::log().set_terminal(false);
    RunnerHooks hooks;
    int log_sink = 0;
    hooks.before_start = [&out, &log_sink](engine::World& world) {
        world.recorder().add_sink([&out](const engine::Event& e) {
            if (e.kind == "scene") out << fmt::format("[{:6.2f} s] scene '{}' loaded\n", e.t, e.details.value("name", ""));
            if (e.kind == "timescale") out << fmt::format("[{:6.2f} s] time scale {}\n", e.t, e.details.value("value", 0.0));
        });
        log_sink = engine::log().add_sink([&out, &world](const engine::LogLine& l) {
            if (l.category == "game" || l.level == engine::LogLevel::error)
                out << fmt::format("[{:6.2f} s] {}{}\n", world.time().time(), l.level == engine::LogLevel::error ? "error: " : "", l.text);
        });
    };
    hooks.after_run = [&log_sink](engine::World&) { engine::log().remove_sink(log_sink); };
    const int status = run_headless(options, hooks, out, err);
    out << (status == 0 ? "trainsim: the run ended as expected\n" : "trainsim: the run did not end as expected\n");
    return status;
}

}  // namespace app
