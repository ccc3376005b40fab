/*
 * Enters the package's component types in the engine's type registry.
 */
#include "platform/rail/register_types.h"

#include "platform/engine/reflection.h"
#include "platform/rail/doors_controller.h"
#include "platform/rail/junction.h"
#include "platform/rail/player_input.h"
#include "platform/rail/rail_sensor_base.h"
#include "platform/rail/track_piece.h"
#include "platform/rail/train_controller.h"
#include "platform/rail/train_light.h"
#include "platform/rail/wagon.h"

namespace rail {

void register_types() {
    // Taken by reference, so the types land in the shared registry. The strings are the names
    // scene files use, so changing one breaks the scenes that contain it.
    auto& t = engine::types();
    t.add<TrainLight>("TrainLight");
    t.add<Wagon>("Wagon");
    t.add<TrackPiece>("TrackPiece");
    t.add<Junction>("Junction");
    t.add<RailSensorBase>("RailSensorBase");
    t.add<DoorsController>("DoorsController");
    t.add<PlayerInput>("PlayerInput");
    t.add<TrainController>("TrainController");
}

}  // namespace rail
