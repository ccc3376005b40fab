#include "app/play.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "app/ad_simulation.h"
#include "app/frame_stats.h"
#include "app/replay/replay_writer.h"
#include "app/window_driver.h"
#include "app/world_setup.h"
#include "platform/desktop/main_loop.h"
#include "platform/desktop/window.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/recorder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace app {

namespace {

/// Seconds since `last` (which moves on to now), in whole microseconds, so that a recording
/// writes each frame's time short and exactly.
float seconds_since(std::chrono::steady_clock::time_point& last) {
    const auto now = std::chrono::steady_clock::now();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
    last = now;
    return static_cast<float>(static_cast<double>(micros) / 1e6);
}

/// The start scene (build index 0) in a window at the real pace, with the same world as a
/// headless run. A recorded run gets `hooks` (the ads then run on the game's clock, so that the
/// run can be played again exactly).
int play_in_window(const PlayOptions& options, const RunnerHooks& hooks, FrameStats& stats, std::ostream& out, std::ostream& err) {
    auto world = make_world(options.game, /*headless=*/false);
    const auto starting_prefs = world->prefs().all();
    std::unique_ptr<ReplayWriter> recording;
    if (options.game.record) {
        recording = std::make_unique<ReplayWriter>(*options.game.record);
        if (!recording->ok()) {
            err << "trainsim: cannot write the replay " << options.game.record->string() << "\n";
            return 2;
        }
        if (hooks.before_start) hooks.before_start(*world);
    }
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
    desktop::WindowOptions window = options.window;
    if (window.screenshot_folder.empty())
        window.screenshot_folder =
            options.game.data_dir.empty() || options.game.data_dir == "none" ? default_data_dir() : options.game.data_dir;
    desktop::MainLoop loop(*world, window);
    loop.set_input_tap(recording.get());
    if (!loop.open()) {
        engine::log().error("engine", "no window: " + loop.error());
        return 2;
    }
    out << "trainsim: playing in a window (closing the window ends the game; Escape goes back a screen)" << std::endl;
    if (!recording) {
        while (!world->application().quit_requested() && loop.frame())
            if (loop.last_frame_drawn()) stats.add(loop.last_frame_seconds());
        return 0;
    }

    ReplayStart heading;
    heading.seed = options.game.seed;
    if (options.game.ads) heading.ads = std::filesystem::absolute(*options.game.ads);
    heading.screen = world->ui().screen();
    heading.prefs = starting_prefs;
    recording->begin(heading);
    auto last = std::chrono::steady_clock::now();
    while (!world->application().quit_requested()) {
        const float dt = seconds_since(last);
        if (!loop.frame(dt)) break;
        recording->frame(dt);
        stats.add(loop.last_frame_seconds());
        if (hooks.every_frame) hooks.every_frame(*world);
    }
    if (hooks.after_run) hooks.after_run(*world);
    if (!recording->finish()) {
        err << "trainsim: cannot write the replay " << recording->file().string() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

bool parse_window_size(const std::string& text, desktop::WindowOptions& options) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const auto number = [](std::string_view s, int& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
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
        if (!options.game.script) return play_in_window(options, script_hooks, stats, out, err);
        WindowDriver driver(options.window, &stats);
        return run_frames(options.game, script_hooks, driver, out, err);
    }
    out << "trainsim: no display to open a window on; playing headless\n";
    if (options.game.script) return run_headless(options.game, script_hooks, out, err);
    return autoplay_headless(options.game, out, err);
}

}  // namespace

int run_play(const PlayOptions& options, const RunnerHooks& script_hooks, std::ostream& out, std::ostream& err) {
    FrameStats stats;
    const int status = play(options, script_hooks, stats, out, err);
    if (!options.frame_stats) return status;
    if (const std::string error = stats.write(*options.frame_stats); !error.empty()) {
        err << "trainsim: " << error << "\n";
        return status == 0 ? 2 : status;
    }
    return status;
}

}  // namespace app
