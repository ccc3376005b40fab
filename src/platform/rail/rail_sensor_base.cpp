/*
 * Casts a ray down from the sensor and keeps the result in two flags, which hold until the next
 * cast.
 */
#include "platform/rail/rail_sensor_base.h"

#include "platform/engine/physics.h"
#include "platform/engine/world.h"

namespace rail {

void RailSensorBase::sense() {
    const auto hit = world().physics().raycast(world(), transform().position(), -transform().up(), ray_length);
    grounded = hit.has_value();
    // The hit is tested before its collider is read, so a miss clears this flag too.
    onRails = hit && hit->collider->game_object().compare_tag("Rails");
}

void RailSensorBase::reflect(engine::TypeInfo<RailSensorBase>& t) {
    t.field("onRails", &RailSensorBase::onRails)
        .field("grounded", &RailSensorBase::grounded)
        .field("ray_length", &RailSensorBase::ray_length);
}

}  // namespace rail
