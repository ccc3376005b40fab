#pragma once

namespace app {

/// Registers every component type and static session field of the engine, the packages and the
/// game, so that scene files, scripts and the content check can name them.
void register_all();

}  // namespace app
