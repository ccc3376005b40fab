#pragma once
// The menu scene's own component types: the menu controller, the toggle pictures, the click
// sound, the volume follower, the share button, the back key with its quit question, and the
// settings' state displays.

namespace frontend {

/// Registers MainMenu, spirite_change, playfx, Audio_pause, ShareApp, back_key, quit_confirm,
/// left_handed_setting and setting_state_label with engine::types() (idempotent).
void register_menu();

}  // namespace frontend
