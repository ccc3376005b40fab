#pragma once
// The level scene's component types, by the names scene files use.

namespace level {

/// Registers every component type of the level scene with engine::types() (idempotent).
void register_types();

}  // namespace level
