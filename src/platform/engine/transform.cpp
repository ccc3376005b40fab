#include "platform/engine/transform.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace engine {

void Transform::changed() {
    if (watched_in_ == 0) return;
    World& world = owner_.world();
    if (watched_in_ == world.hierarchy_version()) world.transform_moved(*this);
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform() : nullptr;
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    GameObject* new_parent = parent ? &parent->game_object() : nullptr;
    for (GameObject* p = new_parent; p; p = p->parent_)
        if (p == &owner_) throw std::invalid_argument("cannot parent '" + owner_.name + "' to itself or one of its children");
    if (new_parent == owner_.parent_) return;

    const Vector3 world_pos = position();
    const Quaternion world_rot = rotation();
    const Vector3 world_scale = lossy_scale();
    const bool was_active = owner_.active_in_hierarchy();

    if (owner_.parent_) std::erase(owner_.parent_->children_, &owner_);
    owner_.parent_ = new_parent;
    if (new_parent) new_parent->children_.push_back(&owner_);
    if (owner_.in_world_) owner_.world().hierarchy_changed();

    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        const Vector3 ps = parent ? parent->lossy_scale() : Vector3::one();
        local_scale = {ps.x != 0 ? world_scale.x / ps.x : 0, ps.y != 0 ? world_scale.y / ps.y : 0, ps.z != 0 ? world_scale.z / ps.z : 0};
    }
    if (owner_.in_world_ && was_active != owner_.active_in_hierarchy()) owner_.world().on_active_changed(owner_);
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transform_point(local_position) : local_position;
}

void Transform::set_position(Vector3 world) {
    const Transform* p = parent();
    local_position = p ? p->inverse_transform_point(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    if (!p) return local_rotation;
    // Most placements are plain (containers at the origin, unrotated children): skip the product.
    if (local_rotation == Quaternion::identity()) return p->rotation();
    return p->rotation() * local_rotation;
}

void Transform::set_rotation(Quaternion world) {
    const Transform* p = parent();
    local_rotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vector3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p ? p->lossy_scale().scaled(local_scale) : local_scale;
}

Vector3 Transform::transform_point(Vector3 local) const {
    const Vector3& scale = local_scale;
    const Quaternion& turn = local_rotation;
    const Vector3 scaled = scale == Vector3::one() ? local : local.scaled(scale);
    const Vector3 in_parent = local_position.get() + (turn == Quaternion::identity() ? scaled : turn * scaled);
    const Transform* p = parent();
    return p ? p->transform_point(in_parent) : in_parent;
}

Vector3 Transform::inverse_transform_point(Vector3 world) const {
    const Transform* p = parent();
    const Vector3 in_parent = p ? p->inverse_transform_point(world) : world;
    const Vector3 v = local_rotation.get().inverse() * (in_parent - local_position);
    const Vector3& s = local_scale;
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::translate(Vector3 delta, Space space) {
    set_position(position() + (space == Space::self ? rotation() * delta : delta));
}

void Transform::rotate(Vector3 degrees, Space space) {
    const Quaternion q = Quaternion::euler(degrees);
    if (space == Space::self)
        local_rotation = (local_rotation.get() * q).normalized();
    else
        set_rotation(q * rotation());
}

void Transform::look_at(Vector3 target, Vector3 up) {
    const Vector3 dir = target - position();
    if (dir.sqr_magnitude() < 1e-12f) return;
    set_rotation(Quaternion::look_rotation(dir, up));
}

}  // namespace engine
