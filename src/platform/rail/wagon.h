#pragma once
// A wagon behind the locomotive. The train controller places it every physics step on the path
// the locomotive travelled, `offset` metres behind the locomotive's origin, so a wagon must not
// be a child of the locomotive.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/rail/train_light.h"

namespace rail {

class Wagon : public engine::Component {
public:
    float offset = 20;  // metres along the path behind the locomotive's origin
    LightGroup external_lights;
    LightGroup internal_lights;

    /// Flips every external lamp of this wagon.
    void toggle_lights();
    /// Flips every internal lamp of this wagon.
    void toggle_internal_lights();

    static void reflect(engine::TypeInfo<Wagon>& t);
};

}  // namespace rail
