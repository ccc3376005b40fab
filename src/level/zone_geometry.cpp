#include "level/zone_geometry.h"

#include <cmath>

#include "platform/engine/physics.h"
#include "platform/engine/transform.h"

namespace level {

namespace {
const engine::BoxCollider* box_of(const engine::GameObject& zone) {
    // A zone switched off (one of a level not being played) is not on the line, as it is not to
    // the physics; checked first, since every instrument asks about every zone every frame.
    if (!zone.active_in_hierarchy()) return nullptr;
    auto box = zone.get_component<engine::BoxCollider>();
    return box ? box.get() : nullptr;
}

ZonePlace place_in_box(const engine::GameObject& zone, const engine::BoxCollider& box, engine::Vector3 point) {
    const engine::Vector3 local = zone.transform().inverse_transform_point(point) - box.center;
    ZonePlace p;
    p.along = local.z;
    p.across = local.x;
    p.half_length = box.size.z / 2;
    p.inside = std::abs(local.z) <= box.size.z / 2 && std::abs(local.x) <= box.size.x / 2;
    return p;
}

}  // namespace

std::optional<ZonePlace> place_in_zone(const engine::GameObject& zone, engine::Vector3 point) {
    const engine::BoxCollider* box = box_of(zone);
    if (!box) return std::nullopt;
    return place_in_box(zone, *box, point);
}

std::optional<float> distance_ahead(const engine::GameObject& zone, engine::Vector3 nose, engine::Vector3 forward) {
    const engine::BoxCollider* box = box_of(zone);
    if (!box) return std::nullopt;
    if (place_in_box(zone, *box, nose).inside) return 0.0f;
    // The near edge is the one the train meets first, whichever way the zone was laid.
    const engine::Vector3 axis = zone.transform().forward();
    const float sign = engine::dot(axis, forward) >= 0 ? 1.0f : -1.0f;
    const engine::Vector3 middle = zone.transform().transform_point(box->center);
    const engine::Vector3 near_edge = middle - axis * (sign * box->size.z / 2);
    const engine::Vector3 to_edge = near_edge - nose;
    if (engine::dot(to_edge, forward) < 0) return std::nullopt;
    return to_edge.magnitude();
}

float zone_length(const engine::GameObject& zone) {
    const engine::BoxCollider* box = box_of(zone);
    return box ? box->size.z : 0;
}

}  // namespace level
