#pragma once
// Session flags: process-wide values that the components of one scene share, and through which the
// menu hands the chosen level to the level scene. They start with the values below before any
// component runs and keep them across scene loads; only the components that own them write them.
//
// Each struct holds the flags of one game class. The component of that name inherits its struct,
// so the flags read as plain static fields of the class, and a class with no component yet reads
// them through the struct:
//
//   class ingamegui : public engine::Component, public state::ingamegui_flags { ... };
//   if (ingamegui::is_stop) ...                      // inside the HUD and anywhere it is included
//   state::GameController_flags::is_passenger_pick = false;   // GameController has no behaviour
//
// Scripts and tests reach them as "Class.field" once register_session_flags() has run.

namespace state {

struct GameManager_1_flags {
    static inline float Music_value = 0;            // music on when > 0; loaded from "music_value"
    static inline float Sound_value = 0;            // effects on when > 0; loaded from "sound_value"
    static inline bool is_player_sound = true;      // gameplay effects may play (false while paused)
    static inline bool is_level_selection = false;  // the menu opens on the mode panel once
    static inline bool is_left_track = false;       // the junction ahead is safe on its left
    static inline bool is_right_track = false;      // the junction ahead is safe on its right
    static inline int level_no = 0;                 // the chosen level, 1 to 15
};

struct GameController_flags {
    static inline bool is_passenger_pick = false;  // boarding at the current stop has finished
    static inline bool is_passenger_drop = false;
    static inline bool is_start_game = false;  // traffic actors track the player while set
};

struct ingamegui_flags {
    static inline bool is_stop = false;  // the HUD's stop timer runs while set
};

struct other_game_controler_flags {
    static inline bool is_end = false;  // a signal has disarmed the track hazards
};

struct weaponSelection_flags {
    static inline int player_no = 1;  // selection category: 1 character, 2 bike, 3 butterfly
};

/// Registers every flag with engine::statics() under "Class.field". Calling it again is harmless.
void register_session_flags();

}  // namespace state
