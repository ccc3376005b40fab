/*
 * Chooses how a game is played and reports on it. With a display, play drives a window, stepped by
 * the given script or at the real pace for a person; without one, it runs the given script
 * headless, or the shipped autoplay script if there is none. The caller's hooks are passed on
 * except in that last case, which installs its own. The window drivers get the frame statistics,
 * and run_play writes them out once the run is over.
 */
#include "app/play.h"

#include <charconv>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "app/ad_simulation.h"
#include "app/frame_stats.h"
#include "app/window_driver.h"
#include "app/world_setup.h"
#include "platform/desktop/window.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/recorder.h"
#include "platform/engine/world.h"

namespace app {

// Writes to the options only when both halves are good. The text is split at the first x, so
// "1280x720" gives 1280 and 720, while "1280x720x2" is refused because its second half, "720x2",
// is not a number to its end.
bool parse_window_size(const std::string& text, desktop::WindowOptions& options) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const auto number = [](std::string_view s, int& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // from_chars stops at the first character it cannot use, hence the test on end: "12a"
        // reads as 12 but leaves the a. A number too large for an int comes back as an error code.
        return ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= 16384;
    };
    int width = 0, height = 0;
    if (!number(std::string_view(text).substr(0, x), width) || !number(std::string_view(text).substr(x + 1), height)) return false;
    options.width = width;
    options.height = height;
    return true;
}

namespace {

/// Without a display: the autoplay script presses the buttons a player would press, and what
/// happens is told as it happens.
int autoplay_headless(HeadlessOptions game, std::ostream& out, std::ostream& err) {
    game.script = engine::AssetDatabase::default_root() / "scripts" / "play.script";
    engine::log().set_terminal(false);
    RunnerHooks hooks;
    // Both hooks capture this local by reference, which holds because run_headless returns before
    // this function does.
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
        // The sink refers to the world, so it has to be removed while the world still exists.
        engine::log().remove_sink(log_sink);
        out << fmt::format("trainsim: {} coins, levels open up to {}\n", world.prefs().get_int("coins"),
                           world.prefs().get_int("unlock_level"));
    };
    pace_ads_by_game_clock(hooks);
    const int status = run_headless(game, hooks, out, err);
    out << (status == 0 ? "trainsim: the run ended as expected\n" : "trainsim: the run did not end as expected\n");
    return status;
}

int play(const PlayOptions& options, const RunnerHooks& script_hooks, FrameStats& stats, std::ostream& out, std::ostream& err) {
    if (desktop::display_available()) {
        if (options.game.script) {
            WindowDriver driver(options.window, &stats);
            return run_frames(options.game, script_hooks, driver, out, err);
        }
        // A person plays, at the real pace, from the start scene.
        desktop::WindowOptions window = options.window;
        // Screenshots go to the folder of the saved progress unless another was chosen; with
        // "none" there is no such folder, so the default one is used.
        if (window.screenshot_folder.empty())
            window.screenshot_folder =
                options.game.data_dir.empty() || options.game.data_dir == "none" ? default_data_dir() : options.game.data_dir;
        WindowDriver driver(window, &stats, /*paced=*/true);
        out << "trainsim: playing in a window (closing the window ends the game; Escape goes back a screen)" << std::endl;
        return run_frames(options.game, script_hooks, driver, out, err);
    }
    out << "trainsim: no display to open a window on; playing headless\n";
    if (options.game.script) return run_headless(options.game, script_hooks, out, err);
    return autoplay_headless(options.game, out, err);
}

}  // namespace

int run_play(const PlayOptions& options, const RunnerHooks& script_hooks, std::ostream& out, std::ostream& err) {
    // The headless paths never receive this object, so a statistics file asked for there holds 0
    // frames and null times.
    FrameStats stats;
    const int status = play(options, script_hooks, stats, out, err);
    if (!options.frame_stats) return status;
    if (const std::string error = stats.write(*options.frame_stats); !error.empty()) {
        err << "trainsim: " << error << "\n";
        // A file that cannot be written turns a success into 2 but does not hide a failed run: a
        // status of 1 stays 1.
        return status == 0 ? 2 : status;
    }
    return status;
}

}  // namespace app
