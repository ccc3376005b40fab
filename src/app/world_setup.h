#pragma once
// The world a run plays in, made the same way for the window, a script and a headless run.

#include <filesystem>
#include <memory>

namespace engine {
class World;
}

namespace app {

struct HeadlessOptions;

/// The default data folder: $XDG_DATA_HOME/trainsim, else ~/.local/share/trainsim.
std::filesystem::path default_data_dir();

/// The world a run plays in: seeded, with its preferences in the data folder (or in memory for
/// "none"; always in memory for a replay). `headless` false lets links reach the desktop.
/// Headless, scripted, recorded and replayed runs load scenes repeatably.
std::unique_ptr<engine::World> make_world(const HeadlessOptions& options, bool headless = true);

}  // namespace app
