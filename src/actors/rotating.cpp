/*
 * Applies the three angles once per update without scaling by frame time: 1 degree turns the
 * object 60 degrees a second at 60 frames per second.
 */
#include "actors/rotating.h"

#include "platform/engine/transform.h"

namespace actors {

void rotating::update() { transform().rotate({xAngle, yAngle, zAngle}, is_self ? engine::Space::self : engine::Space::world); }

void rotating::reflect(engine::TypeInfo<rotating>& t) {
    t.field("xAngle", &rotating::xAngle)
        .field("yAngle", &rotating::yAngle)
        .field("zAngle", &rotating::zAngle)
        .field("is_self", &rotating::is_self);
}

}  // namespace actors
