/*
 * Hands the engine's table of statics a pointer to each session flag under its "Class.field" name,
 * so that a lookup by name and plain C++ code work on the same variable. The fields are static
 * members that live as long as the process, so the pointers stay good across scene loads.
 */
#include "state/session_flags.h"

#include "platform/engine/reflection.h"

namespace state {

void register_session_flags() {
    // Re-adding a name replaces its entry with the same field, so repeated calls change nothing.
    auto& s = engine::statics();
    using G = GameManager_1_flags;
    // Since the fields are static, & gives an ordinary pointer and no instance is needed.
    s.add("GameManager_1.Music_value", &G::Music_value);
    s.add("GameManager_1.Sound_value", &G::Sound_value);
    s.add("GameManager_1.is_player_sound", &G::is_player_sound);
    s.add("GameManager_1.is_level_selection", &G::is_level_selection);
    s.add("GameManager_1.is_left_track", &G::is_left_track);
    s.add("GameManager_1.is_right_track", &G::is_right_track);
    s.add("GameManager_1.level_no", &G::level_no);
    using C = GameController_flags;
    s.add("GameController.is_passenger_pick", &C::is_passenger_pick);
    s.add("GameController.is_passenger_drop", &C::is_passenger_drop);
    s.add("GameController.is_start_game", &C::is_start_game);
    s.add("ingamegui.is_stop", &ingamegui_flags::is_stop);
    s.add("other_game_controler.is_end", &other_game_controler_flags::is_end);
    s.add("weaponSelection.player_no", &weaponSelection_flags::player_no);
}

}  // namespace state
