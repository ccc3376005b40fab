#pragma once
// `trainsim replay FILE`: plays a recorded run again, in a window or headless.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include "app/headless.h"
#include "platform/desktop/main_loop.h"

namespace app {

struct ReplayOptions {
    std::filesystem::path file;
    /// Without a window even when a display is there.
    bool headless = false;
    /// Frames a second it is shown at; the recorded frames keep their own times.
    int fps = 60;
    std::optional<std::filesystem::path> transcript;
    /// Pictures of the window at times of the recorded run: (seconds, PNG file), by time.
    std::vector<std::pair<double, std::filesystem::path>> shots;
    /// The window; its size is the recorded screen's when the run was recorded in one.
    desktop::WindowOptions window;
};

/// Plays the recorded run to its end with its recorded seed, preferences (in memory, nothing is
/// written) and ad profiles. `hooks` as for a run; the ads run on the game's clock. Exit status:
/// 0 when played to its end, 1 when the window was closed first or a recorded command failed as
/// it did when recorded, 2 for a file that cannot be read.
int run_replay(const ReplayOptions& options, RunnerHooks hooks, std::ostream& out, std::ostream& err);

}  // namespace app
