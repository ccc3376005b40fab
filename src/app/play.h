#pragma once
// `trainsim play`: the game's main job, in a window when a display is there. Without one it runs
// headless and tells what happens in a readable account on standard output. With a script the
// window's frames follow the script (see docs/headless.md).

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/headless.h"
#include "platform/desktop/main_loop.h"

namespace app {

struct PlayOptions {
    HeadlessOptions game;
    desktop::WindowOptions window;
    /// Where the drawn frames' times are summed up at exit.
    std::optional<std::filesystem::path> frame_stats;
};

/// Reads a window size written WxH (for example 1280x720) into `options`; false for anything else.
bool parse_window_size(const std::string& text, desktop::WindowOptions& options);

/// Plays as the options say; `script_hooks` serve a script given with --script and a recorded
/// run (--record). Exit status as for run_headless; a frame-stats file that cannot be written
/// makes a successful run end with 2.
int run_play(const PlayOptions& options, const RunnerHooks& script_hooks, std::ostream& out, std::ostream& err);

}  // namespace app
