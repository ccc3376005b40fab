/*
 * Adds the component types of this namespace to the shared engine::types() registry, each under a
 * text name equal to its class name. Scene files refer to these strings, odd spellings included,
 * so changing one breaks scenes that use the old name. A new component needs an add call here.
 */
#include "actors/register_types.h"

#include "actors/DrawGimzo.h"
#include "actors/camera_controllers.h"
#include "actors/canvas_controller.h"
#include "actors/car_destroy.h"
#include "actors/disable_auto_me.h"
#include "actors/moving_car.h"
#include "actors/rotating.h"
#include "actors/runFast.h"
#include "actors/swich_player.h"
#include "actors/wallkingPerson.h"
#include "platform/engine/reflection.h"

namespace actors {

void register_types() {
    auto& t = engine::types();
    t.add<moving_car>("moving_car");
    t.add<wallkingPerson>("wallkingPerson");
    t.add<car_destroy>("car_destroy");
    t.add<disable_auto_me>("disable_auto_me");
    t.add<rotating>("rotating");
    t.add<runFast>("runFast");
    t.add<DrawGimzo>("DrawGimzo");
    t.add<camera_controllers>("camera_controllers");
    t.add<canvas_controller>("canvas_controller");
    t.add<swich_player>("swich_player");
}

}  // namespace actors
