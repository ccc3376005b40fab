#include "app/world_setup.h"

#include <cstdlib>

#include "app/headless.h"
#include "platform/engine/world.h"

namespace app {

std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "trainsim";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local" / "share" / "trainsim";
    return "trainsim-data";
}

std::unique_ptr<engine::World> make_world(const HeadlessOptions& options, bool headless) {
    engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.headless = headless;
    // Every run is repeatable: a run in a window is kept to be watched again, and its replay
    // must load the same way.
    wo.repeatable_loading = true;
    if (options.data_dir != "none" && !options.replay)
        wo.prefs_file = (options.data_dir.empty() ? default_data_dir() : options.data_dir) / "prefs.sqlite3";
    return std::make_unique<engine::World>(wo);
}

}  // namespace app
