#pragma once
// The player switching and ambient actor component types, by the names scene files use.

namespace actors {

/// Registers every actor component type with engine::types() (idempotent).
void register_types();

}  // namespace actors
