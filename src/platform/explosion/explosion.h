#pragma once
// Mesh explosion: breaks scene objects into small box fragments that fly apart, fall and vanish.
// The fragments are new root objects with a shape and a falling rigid body but no collider, so
// they never enter trigger zones; they live on scaled time and freeze with it.

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace engine {
class World;
}

namespace explosion {

struct Options {
    int fragments_per_shape = 12;
    float min_speed = 2, max_speed = 7;           // m/s, sideways
    float min_lift = 3, max_lift = 9;             // m/s, upwards
    float min_lifetime = 2.5f, max_lifetime = 4;  // scaled seconds before a fragment is destroyed
};

/// Breaks every enabled shape on the listed objects and their active descendants (each shape
/// once, however often it is listed) into fragments of its colour and material placed inside it,
/// with random velocities from world.random(), then disables that shape. Empty or dead entries are
/// skipped. Returns at once with the fragments made; each destroys itself after its lifetime.
std::vector<engine::Ref<engine::GameObject>> explode(engine::World& world, const std::vector<engine::Ref<engine::GameObject>>& objects,
                                                     const Options& options = {});

}  // namespace explosion
