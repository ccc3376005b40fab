#pragma once
// The HUD's component types, by the names scene files use: ingamegui and its instruments.

namespace level {

/// Registers "ingamegui" and the instrument components with engine::types() (idempotent).
void register_hud();

}  // namespace level
