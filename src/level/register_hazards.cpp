/*
 * Binds scene-file names to the junction, signal and crash component classes.
 */
#include "level/register_hazards.h"

#include "level/RailSensor.h"
#include "level/explodMe.h"
#include "level/explodOther.h"
#include "level/other_game_controler.h"
#include "level/track_swich.h"
#include "platform/engine/reflection.h"
#include "platform/rail/rail_sensor_base.h"
#include "platform/rail/register_types.h"

namespace level {

void register_hazards() {
    // Must come first: RailSensor is added below with rail::RailSensorBase as its base, so the
    // rail types have to be registered by then.
    rail::register_types();
    auto& t = engine::types();
    t.add<track_swich>("track_swich");
    t.add<other_game_controler>("other_game_controler");
    t.add<explodOther>("explodOther");
    t.add<explodMe>("explodMe");
    t.add<RailSensor, rail::RailSensorBase>("RailSensor");
}

}  // namespace level
