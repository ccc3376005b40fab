#pragma once
// The menu scene's own component types: the menu controller, the toggle pictures, the click
// sound, the volume follower and the share button.

namespace frontend {

/// Registers MainMenu, spirite_change, playfx, Audio_pause and ShareApp with engine::types()
/// (idempotent).
void register_menu();

}  // namespace frontend
