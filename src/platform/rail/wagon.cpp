/*
 * Switches a wagon's external and internal lamps as two separate groups through toggle_group(),
 * and registers the offset, both groups and both toggles by name.
 */
#include "platform/rail/wagon.h"

namespace rail {

void Wagon::toggle_lights() { toggle_group(external_lights); }

void Wagon::toggle_internal_lights() { toggle_group(internal_lights); }

void Wagon::reflect(engine::TypeInfo<Wagon>& t) {
    t.field("offset", &Wagon::offset)
        .field("external_lights", &Wagon::external_lights)
        .field("internal_lights", &Wagon::internal_lights)
        .method("toggle_lights", &Wagon::toggle_lights)
        .method("toggle_internal_lights", &Wagon::toggle_internal_lights);
}

}  // namespace rail
