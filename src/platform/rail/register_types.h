#pragma once
// The rail-vehicle package's component types, by the names scene files use.

namespace rail {

/// Registers every component type of the package with engine::types() (idempotent).
void register_types();

}  // namespace rail
