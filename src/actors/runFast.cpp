/*
 * Writes one debug line per pointer event and changes no state. pressed and Pointer_Up log the
 * same text, so the log alone cannot tell them apart.
 */
#include "actors/runFast.h"

#include "platform/engine/log.h"

namespace actors {

void runFast::Pointer_Down() { engine::log().debug("game", "pointer downo off"); }
void runFast::Pointer_Up() { engine::log().debug("game", "pointer up on"); }
void runFast::pressed() { engine::log().debug("game", "pointer up on"); }

void runFast::reflect(engine::TypeInfo<runFast>& t) {
    t.field("player", &runFast::player)
        .method("Pointer_Down", &runFast::Pointer_Down)
        .method("Pointer_Up", &runFast::Pointer_Up)
        .method("pressed", &runFast::pressed);
}

}  // namespace actors
