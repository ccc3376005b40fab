/*
 * Plays a recorded run by translating it into the options of an ordinary one. The file is read
 * whole first, then the ads are configured from its profiles and seed, and the recorded start
 * settings are copied into HeadlessOptions. The run then goes to run_headless, or to run_frames
 * with a window driver. The set-up comes before either call, and a failure in it returns 2 without
 * starting the game.
 */
#include "app/replay/replay_run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "app/ad_simulation.h"
#include "app/replay/replay_file.h"
#include "app/window_driver.h"
#include "platform/desktop/window.h"
#include "state/run_records.h"

namespace app {

int run_replay(const ReplayOptions& options, RunnerHooks hooks, std::ostream& out, std::ostream& err) {
    std::shared_ptr<const Replay> replay;
    try {
        replay = std::make_shared<const Replay>(read_replay(options.file));
    } catch (const ReplayError& e) {
        err << "trainsim: " << e.what() << "\n";
        return 2;
    }
    std::string error;
    if (!configure_ad_simulation(replay->start.ads, replay->start.seed, error)) {
        err << "trainsim: " << options.file.string() << ": the recorded ad profiles: " << error << "\n";
        return 2;
    }
    // hooks was passed by value, so this changes only the copy used for the replay.
    pace_ads_by_game_clock(hooks);
    // Watching a run again does not add it to the driver's record a second time.
    state::set_runs_recorded(false);
    // Watching a run again is not another run of the driver's record.
    state::set_runs_recorded(false);

    HeadlessOptions game;
    game.data_dir = "none";
    game.seed = replay->start.seed;
    if (!replay->start.scene.empty()) game.scene = replay->start.scene;
    game.autopilot = replay->start.autopilot;
    game.fps = options.fps;
    game.transcript = options.transcript;
    game.ads = replay->start.ads;
    game.replay = replay;
    game.replay_file = options.file;
    game.replay_shots = options.shots;
    // Puts the pictures in order of time; equal times are ordered by file name. The options are
    // const, so the copy is what gets sorted.
    std::sort(game.replay_shots.begin(), game.replay_shots.end());

    if (options.headless || !desktop::display_available()) {
        // Pictures are taken of the window, so asking for them without one is refused before the
        // run starts.
        if (!options.shots.empty()) {
            err << "trainsim: --shot needs a window, and this replay has none\n";
            return 2;
        }
        return run_headless(game, hooks, out, err);
    }
    desktop::WindowOptions window = options.window;
    // The recorded size replaces the one from the options, so that recorded pointer positions fall
    // on the same pixels. A run recorded without a screen keeps the size given.
    if (replay->start.screen) {
        window.width = static_cast<int>(std::lround(replay->start.screen->x));
        window.height = static_cast<int>(std::lround(replay->start.screen->y));
    }
    window.fps_cap = options.fps;
    WindowDriver driver(window);
    return run_frames(game, hooks, driver, out, err);
}

}  // namespace app
