#pragma once
// The loading panel's and the intro scene's component types, by the names scene files use.

namespace frontend {

/// Registers "Loading", "cut_Scene" and "start_ads" with engine::types() (idempotent).
void register_loading();

}  // namespace frontend
