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
    // A recorded run and its replay must load the same way too.
    wo.repeatable_loading = headless || options.script || options.record || options.replay;
    if (options.data_dir != "none" && !options.replay)
        wo.prefs_file = (options.data_dir.empty() ? default_data_dir() : options.data_dir) / "prefs.sqlite3";
    return std::make_unique<engine::World>(wo);
}

}  // namespace app
