#pragma once
// The back key, the quit question and the handedness setting, by the names scene files use.

namespace frontend {

/// Registers "back_key", "quit_confirm" and "left_handed_setting" (idempotent).
void register_navigation();

}  // namespace frontend
