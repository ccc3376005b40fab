#pragma once
// The headless runner: steps the game at a fixed frame time without a window, optionally driven
// by a script (see docs/headless.md for the language).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace app {

class FrameDriver;
struct Replay;

struct HeadlessOptions {
    std::optional<std::filesystem::path> script;
    /// Folder of the preferences store; "none" keeps preferences in memory.
    std::filesystem::path data_dir;
    std::uint64_t seed = 1;
    int fps = 60;
    std::optional<std::filesystem::path> transcript;
    std::optional<std::string> scene;
    /// Real seconds of frames after which a run without script ends (and a script fails).
    std::optional<double> max_seconds;
    /// The autopilot plays from the first frame (a script can also switch it on and off).
    bool autopilot = false;
    /// The ad-network simulation profiles in use (set up by the caller; a recording names them).
    std::optional<std::filesystem::path> ads;
    /// Where to record what the game receives, for `trainsim replay`.
    std::optional<std::filesystem::path> record;
    /// A recorded run to play instead of a script, read from `replay_file`. Its preferences
    /// start as recorded, in memory; the seed, scene and autopilot come from `seed`, `scene` and
    /// `autopilot`, which the caller sets from it.
    std::shared_ptr<const Replay> replay;
    std::filesystem::path replay_file;
    /// Pictures of a replay in a window: at the first shown frame that has reached each time
    /// (seconds of recorded frames), what the window shows is written to the path as a PNG.
    std::vector<std::pair<double, std::filesystem::path>> replay_shots;
    /// The process ends with the run: the scene is not freed object by object when the run is over.
    bool process_ends = false;
};

/// Hooks that the layers above the engine install (ad simulators, autopilot, the game's types).
struct RunnerHooks {
    std::function<void(engine::World&)> before_start;  // after the world exists, before the first scene
    std::function<void(engine::World&)> every_frame;   // after each frame
    std::function<void(engine::World&)> after_run;     // before the world goes away
};

/// Runs the game's frames through `driver`: the script's commands, or without a script
/// --max-seconds of frames. Exit status as for run_headless.
int run_frames(const HeadlessOptions& options, const RunnerHooks& hooks, FrameDriver& driver, std::ostream& out, std::ostream& err);

/// Runs headless. Exit status: 0 when every expectation held, 1 at the first that did not,
/// 2 for a script that cannot be read, a malformed command or a start scene that fails.
int run_headless(const HeadlessOptions& options, const RunnerHooks& hooks, std::ostream& out, std::ostream& err);

}  // namespace app
