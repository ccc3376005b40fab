/*
 * Each late update eases the camera towards an offset point in the target's space, then turns it
 * to face the target. The turn is worked out from the position just reached, so the move has to
 * come first.
 */
#include "level/camera_fellow.h"

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace level {

void camera_fellow::late_update() {
    if (!target) return;
    const auto& goal = target->transform();
    auto& t = transform();
    const float dt = delta_time();

    const engine::Vector3 wanted = goal.transform_point({0, height, followBehind ? -distance : distance});
    // At damping 5 a 0.02 s frame covers 0.1 of the remaining gap; the clamp keeps a very long
    // frame from overshooting the wanted point.
    t.set_position(engine::lerp(t.position(), wanted, engine::clamp01(dt * damping)));

    if (smoothRotation) {
        const auto wanted_rotation = engine::Quaternion::look_rotation(goal.position() - t.position(), goal.up());
        t.set_rotation(engine::slerp(t.rotation(), wanted_rotation, engine::clamp01(dt * rotationDamping)));
    } else {
        t.look_at(goal.position(), goal.up());
    }
}

void camera_fellow::reflect(engine::TypeInfo<camera_fellow>& t) {
    t.field("target", &camera_fellow::target)
        .field("distance", &camera_fellow::distance)
        .field("height", &camera_fellow::height)
        .field("damping", &camera_fellow::damping)
        .field("smoothRotation", &camera_fellow::smoothRotation)
        .field("followBehind", &camera_fellow::followBehind)
        .field("rotationDamping", &camera_fellow::rotationDamping);
}

}  // namespace level
