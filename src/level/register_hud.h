#pragma once
// The HUD's component type, by the name scene files use.

namespace level {

/// Registers "ingamegui" with engine::types() (idempotent).
void register_hud();

}  // namespace level
