/*
 * Turns scene shapes into flying debris in two passes. The first walks the listed objects and
 * their children into one flat list of enabled shapes; the second spawns cubes for each shape and
 * then disables it. Sizes follow from the shape's world volume, while positions, spins, speeds and
 * lifetimes are drawn from the world's random generator, so the order of the draws affects the
 * result for a given generator state.
 */
#include "platform/explosion/explosion.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace explosion {

namespace {

// The caller passes the same `seen` set for every listed object, so a child listed beside its
// parent is still added once. `out` keeps the order of discovery.
void collect_shapes(engine::GameObject& object, std::vector<engine::Shape*>& out, std::set<const engine::Shape*>& seen) {
    for (auto& shape : object.get_components_in_children<engine::Shape>())
        if (shape->enabled() && seen.insert(shape.get()).second) out.push_back(shape.get());
}

void break_up(engine::World& world, engine::Shape& shape, const Options& o, std::vector<engine::Ref<engine::GameObject>>& out) {
    auto& random = world.random();
    const auto& t = shape.transform();
    const engine::Vector3 extent = shape.size.scaled(t.lossy_scale());
    // At least one piece, which also keeps the division by `count` below valid.
    const int count = std::max(o.fragments_per_shape, 1);
    // Cubes of about the shape's volume shared out, a little smaller so they read as pieces.
    const float volume = std::abs(extent.x * extent.y * extent.z);
    // A 2 x 2 x 2 shape in 12 pieces gives 0.6 * cbrt(8 / 12), an edge of about 0.52. A flat shape
    // with zero volume still gets 0.1.
    const float edge = std::clamp(0.6f * std::cbrt(volume / static_cast<float>(count)), 0.1f, 3.0f);
    const engine::Vector3 centre = t.position();

    for (int i = 0; i < count; ++i) {
        auto piece = world.create_object("Fragment");
        auto& pt = piece->transform();
        // Drawn in the shape's local space, hence the unscaled `size` and not `extent`.
        const engine::Vector3 local{random.range(-0.5f, 0.5f) * shape.size.x, random.range(-0.5f, 0.5f) * shape.size.y,
                                    random.range(-0.5f, 0.5f) * shape.size.z};
        pt.set_position(t.transform_point(local));
        pt.set_euler_angles({random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)});
        pt.local_scale = {edge, edge, edge};

        // A broken chunk in the colour of what it broke from.
        auto s = piece->add_component<engine::Model>();
        s->mesh = "fragment";
        s->color = shape.color;
        s->material = shape.material;

        engine::Vector3 away = pt.position() - centre;
        // Keeps the push horizontal, so sideways speed and lift stay independent ranges.
        away.y = 0;
        // A piece straight above or below the centre has no sideways direction, so one is drawn.
        // If that is near zero too, the fixed axis below stops `normalized()` from working on a
        // vanishing vector.
        if (away.magnitude() < 1e-4f) away = {random.range(-1.0f, 1.0f), 0, random.range(-1.0f, 1.0f)};
        if (away.magnitude() < 1e-4f) away = {1, 0, 0};
        auto body = piece->add_component<engine::Rigidbody>();
        body->is_kinematic = false;
        body->use_gravity = true;
        body->velocity =
            away.normalized() * random.range(o.min_speed, o.max_speed) + engine::Vector3{0, random.range(o.min_lift, o.max_lift), 0};

        world.destroy(*piece, random.range(o.min_lifetime, o.max_lifetime));
        out.push_back(piece);
    }
}

}  // namespace

std::vector<engine::Ref<engine::GameObject>> explode(engine::World& world, const std::vector<engine::Ref<engine::GameObject>>& objects,
                                                     const Options& options) {
    // Shapes are gathered first: the fragments are shapes too and must not be broken up again.
    std::vector<engine::Shape*> shapes;
    std::set<const engine::Shape*> seen;
    for (const auto& o : objects)
        if (auto* object = o.get()) collect_shapes(*object, shapes, seen);

    std::vector<engine::Ref<engine::GameObject>> fragments;
    for (auto* shape : shapes) {
        break_up(world, *shape, options, fragments);
        // Once disabled, the shape is skipped by a later call unless something enables it again.
        shape->set_enabled(false);
    }
    return fragments;
}

}  // namespace explosion
