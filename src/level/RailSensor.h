#pragma once
// RailSensor: the game's rail sensor, one under each side of the train. Besides keeping onRails
// and grounded current for the train controller (the ray of 0.5 units of the base), it runs the
// derailment check: a right sensor that stays `time` seconds in a row over ground that is not rails
// crashes the train through its explodMe. A frame over rails or over nothing starts the count again.

#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/rail/rail_sensor_base.h"

namespace level {

class RailSensor : public rail::RailSensorBase {
public:
    float time = 8;                          // seconds the sensor may stay over ground that is not rails
    float temp = 0;                          // seconds so far over ground that is not rails
    engine::Ref<engine::GameObject> player;  // found at start: the object tagged "Player"
    bool left = false;
    bool right = false;

    void start() override;
    /// Senses, then the derailment check.
    void update() override;

    static void reflect(engine::TypeInfo<RailSensor>& t);
};

}  // namespace level
