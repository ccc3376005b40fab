#pragma once
// Destroys its object with a particle effect, and sometimes leaves a pick-up behind.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace actors {

class car_destroy : public engine::Component {
public:
    engine::Ref<engine::GameObject> destoy_particles;  // template of the destruction effect
    engine::Ref<engine::GameObject> medikit_point;     // template of the pick-up
    int temp = 0;                                      // drawn at start; 1 leaves the pick-up

    void start() override;
    /// Spawns the effect (and the pick-up for 1) where the object is; the object goes 0.1 s later.
    void destoy_car();

    static void reflect(engine::TypeInfo<car_destroy>& t);
};

}  // namespace actors
