#include "platform/engine/render.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace engine {

void Shape::reflect(TypeInfo<Shape>& t) {
    t.field("kind", &Shape::kind).field("size", &Shape::size).field("color", &Shape::color).field("material", &Shape::material);
}

bool Model::lamps_lit() const {
    if (lit_by.empty()) return false;
    for (const auto& c : game_object().components())
        if (c.get() != this && c->type_name() == lit_by) return c->enabled();
    return false;
}

void Model::reflect(TypeInfo<Model>& t) {
    t.field("mesh", &Model::mesh).field("label", &Model::label).field("lit_by", &Model::lit_by).field("is_static", &Model::is_static);
}

void Camera::reflect(TypeInfo<Camera>& t) {
    t.field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth)
        .field("background", &Camera::background);
}

float NavAgent::remaining_distance() const {
    if (!has_destination_) return 0;
    return distance(transform().position(), destination_);
}

void NavAgent::update() {
    if (is_stopped || !has_destination_) return;
    Transform& tr = transform();
    const Vector3 position = tr.position();
    const Vector3 to = destination_ - position;
    const float dist = to.magnitude();
    const float left = dist - std::max(stopping_distance, 0.0f);
    if (left <= 0) return;
    const float step = std::min(std::max(speed, 0.0f) * delta_time(), left);
    if (step <= 0) return;
    const Vector3 direction = to / dist;
    // Land exactly on the destination rather than a rounding error short of it.
    tr.set_position(step >= dist ? destination_ : position + direction * step);
    const Vector3 flat{direction.x, 0, direction.z};
    if (flat.sqr_magnitude() <= 1e-12f) return;
    // Along a straight leg the direction changes only by rounding from frame to frame (far from the
    // origin a float position moves in millimetre steps): the turn is worked out again when the
    // direction changes by more than about a milliradian, or when something else turned the object.
    const Vector3 unit = flat.normalized();
    const double along = static_cast<double>(unit.x) * facing_.x + static_cast<double>(unit.z) * facing_.z;
    if (facing_set_ && along > 1 - 5e-7 && tr.rotation() == facing_rotation_) return;
    tr.set_rotation(Quaternion::look_rotation(flat));
    facing_ = unit;
    facing_rotation_ = tr.rotation();
    facing_set_ = true;
}

void NavAgent::reflect(TypeInfo<NavAgent>& t) {
    // The destination is set by scripts only: a copied agent must not gain one it never had.
    t.field("speed", &NavAgent::speed).field("is_stopped", &NavAgent::is_stopped).field("stopping_distance", &NavAgent::stopping_distance);
}

}  // namespace engine
