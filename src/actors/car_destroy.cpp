#include "actors/car_destroy.h"

#include "platform/engine/world.h"

namespace actors {

namespace {
constexpr float destroy_delay = 0.1f;

engine::Ref<engine::GameObject> spawn_at(engine::World& w, engine::GameObject& original, engine::Vector3 at) {
    auto copy = w.instantiate(original);
    copy->transform().set_position(at);
    copy->transform().set_rotation(engine::Quaternion::identity());
    return copy;
}
}  // namespace

// The draw excludes its upper bound, so this is always 0 and the pick-up never appears; kept as
// the game has it.
void car_destroy::start() { temp = world().random().range(0, 1); }

void car_destroy::destoy_car() {
    auto& w = world();
    const engine::Vector3 here = transform().position();
    spawn_at(w, *destoy_particles, here);
    if (temp == 1) spawn_at(w, *medikit_point, here);
    w.destroy(game_object(), destroy_delay);
}

void car_destroy::reflect(engine::TypeInfo<car_destroy>& t) {
    t.field("destoy_particles", &car_destroy::destoy_particles)
        .field("medikit_point", &car_destroy::medikit_point)
        .field("temp", &car_destroy::temp)
        .method("destoy_car", &car_destroy::destoy_car);
}

}  // namespace actors
