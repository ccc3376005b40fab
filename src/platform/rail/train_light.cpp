/*
 * Flips lamps one by one, so a mixed group stays mixed, and registers the lamp's fields by name.
 */
#include "platform/rail/train_light.h"

namespace rail {

void TrainLight::reflect(engine::TypeInfo<TrainLight>& t) {
    t.field("color", &TrainLight::color).field("intensity", &TrainLight::intensity).field("range", &TrainLight::range);
}

void toggle_group(const LightGroup& group) {
    for (const auto& light : group) light->set_enabled(!light->enabled());
}

}  // namespace rail
