/*
 * Registers the start position reference under its name for the engine's reflection.
 */
#include "level/Level_controller.h"

namespace level {

void Level_controller::reflect(engine::TypeInfo<Level_controller>& t) {
    t.field("player_start_position", &Level_controller::player_start_position);
}

}  // namespace level
