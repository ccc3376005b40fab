#pragma once
// What a rail sensor under the train sees: a ray of `ray_length` units along the sensor's own
// down axis either hits a collider tagged "Rails", hits other ground, or hits nothing. The train
// controller reads `onRails` and `grounded` of its two sensors. The game's derailment check
// derives from this class and may replace update(); sense() keeps the two flags current.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rail {

class RailSensorBase : public engine::Component {
public:
    bool onRails = false;   // the last ray hit a collider tagged "Rails"
    bool grounded = false;  // the last ray hit any solid collider
    float ray_length = 0.5f;

    /// Casts the ray now and sets both flags.
    void sense();
    /// Senses once a frame, also when no train reads the sensor.
    void update() override { sense(); }

    static void reflect(engine::TypeInfo<RailSensorBase>& t);
};

}  // namespace rail
