/*
 * Registers the HUD component itself, then hands over to register_instruments for the rest.
 */
#include "level/register_hud.h"

#include "level/ingamegui.h"
#include "level/register_instruments.h"
#include "platform/engine/reflection.h"

namespace level {

void register_hud() {
    engine::types().add<ingamegui>("ingamegui");
    register_instruments();
}

}  // namespace level
