/*
 * Adds just these five types. Station, hazard and HUD types come from register_stations,
 * register_hazards and register_hud, which are not called from here.
 */
#include "level/register_types.h"

#include "level/CameraFollow.h"
#include "level/DemoUI_v3.h"
#include "level/Level_controller.h"
#include "level/camera_fellow.h"
#include "level/gameStarter.h"
#include "platform/engine/reflection.h"

namespace level {

void register_types() {
    auto& t = engine::types();
    t.add<Level_controller>("Level_controller");
    t.add<gameStarter>("gameStarter");
    t.add<DemoUI_v3>("DemoUI_v3");
    t.add<CameraFollow>("CameraFollow");
    t.add<camera_fellow>("camera_fellow");
}

}  // namespace level
