#pragma once
// The rail-vehicle package's component types, by the names scene files use.

namespace rail {

/// Registers every component type of the package with engine::types() (idempotent). Run it
/// before registering game types derived from the package's (the game's rail sensor).
void register_types();

}  // namespace rail
