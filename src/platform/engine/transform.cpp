/*
 * Works out world positions, rotations and scales by walking up the parent chain, and keeps the
 * results until a write or re-parent at or above them. Writes to the local values arrive in
 * changed(), which forgets kept values down the subtree and reports a watched transform to the
 * world; the world setters convert to local values and so take the same path. Keeping marks the
 * chain above, and forgetting uses those marks to skip subtrees that hold nothing.
 */
#include "platform/engine/transform.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace engine {

void Transform::keep(std::uint8_t what) const {
    kept_ |= what;
    // A marked transform has marked ones all the way up, so the climb can stop at the first it
    // meets.
    for (const Transform* t = this; t && !t->kept_below_; t = t->parent()) t->kept_below_ = true;
}

void Transform::forget_placement(std::uint8_t what) {
    // No mark means nothing is kept here or below, so the subtree is skipped and its version does
    // not count.
    if (!kept_below_) return;
    // A partial forget leaves the flag set: values not forgotten may still be kept here or below.
    if (what == kept_all) kept_below_ = false;
    kept_ &= static_cast<std::uint8_t>(~what);
    ++placement_version_;
    for (GameObject* child : owner_.children_) child->transform().forget_placement(what);
}

std::uint64_t Transform::placement_version() const {
    keep(0);  // so that the next write at or above this transform reaches it and counts
    return placement_version_;
}

void Transform::changed(const void* which) {
    // A move changes the world positions here and below, never a world rotation or scale.
    forget_placement(which == &local_position ? std::uint8_t{kept_position} : std::uint8_t{kept_all});
    if (watched_in_ == 0) return;
    World& world = owner_.world();
    // A watch taken under an older hierarchy version has lapsed and is not reported.
    if (watched_in_ == world.hierarchy_version()) world.transform_moved(*this);
}

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform() : nullptr; }

void Transform::set_parent(Transform* parent, bool keep_world) {
    GameObject* new_parent = parent ? &parent->game_object() : nullptr;
    // Meeting this object while climbing from the new parent means the link would close a loop; a
    // null parent skips the climb.
    for (GameObject* p = new_parent; p; p = p->parent_)
        if (p == &owner_) throw std::invalid_argument("cannot parent '" + owner_.name + "' to itself or one of its children");
    if (new_parent == owner_.parent_) return;

    // Read before unlinking, since these values depend on the old chain.
    const Vector3 world_pos = position();
    const Quaternion world_rot = rotation();
    const Vector3 world_scale = lossy_scale();
    const bool was_active = owner_.active_in_hierarchy();

    // Must come before the links change: it clears the marks in this subtree, which would
    // otherwise sit below unmarked new ancestors and miss later forgets.
    forget_placement();
    if (owner_.parent_) std::erase(owner_.parent_->children_, &owner_);
    owner_.parent_ = new_parent;
    if (new_parent) new_parent->children_.push_back(&owner_);
    if (owner_.in_world_) owner_.world().hierarchy_changed();

    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        const Vector3 ps = parent ? parent->lossy_scale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3; an axis the parent flattens to 0
        // cannot be divided and becomes 0.
        local_scale = {ps.x != 0 ? world_scale.x / ps.x : 0, ps.y != 0 ? world_scale.y / ps.y : 0, ps.z != 0 ? world_scale.z / ps.z : 0};
    }
    if (owner_.in_world_ && was_active != owner_.active_in_hierarchy()) owner_.world().on_active_changed(owner_);
}

Vector3 Transform::work_out_position() const {
    const Transform* p = parent();
    world_position_ = p ? p->transform_point(local_position) : local_position;
    keep(kept_position);
    return world_position_;
}

void Transform::set_position(Vector3 world) {
    const Transform* p = parent();
    local_position = p ? p->inverse_transform_point(world) : world;
}

Quaternion Transform::work_out_rotation() const {
    const Transform* p = parent();
    // Most placements are plain (containers at the origin, unrotated children): skip the product.
    if (!p)
        world_rotation_ = local_rotation;
    else if (local_rotation == Quaternion::identity())
        world_rotation_ = p->rotation();
    else
        world_rotation_ = p->rotation() * local_rotation;
    keep(kept_rotation);
    return world_rotation_;
}

void Transform::set_rotation(Quaternion world) {
    const Transform* p = parent();
    if (!p) {
        local_rotation = world.normalized();
        return;
    }
    const Quaternion above = p->rotation();
    // The world rotation is above * local, so the inverse goes on the left.
    local_rotation = (above == Quaternion::identity() ? world : above.inverse() * world).normalized();
}

Vector3 Transform::lossy_scale() const {
    if (kept_ & kept_scale) return world_scale_;
    const Transform* p = parent();
    world_scale_ = p ? p->lossy_scale().scaled(local_scale) : local_scale;
    keep(kept_scale);
    return world_scale_;
}

Vector3 Transform::transform_point(Vector3 local) const {
    const Vector3& scale = local_scale;
    const Quaternion& turn = local_rotation;
    const Vector3 scaled = scale == Vector3::one() ? local : local.scaled(scale);
    // Scale, then turn, then offset: (1,0,0) with scale 2, no turn and position (5,0,0) gives
    // (7,0,0) in the parent's space.
    const Vector3 in_parent = local_position.get() + (turn == Quaternion::identity() ? scaled : turn * scaled);
    const Transform* p = parent();
    return p ? p->transform_point(in_parent) : in_parent;
}

Vector3 Transform::inverse_transform_point(Vector3 world) const {
    const Transform* p = parent();
    // The parents are undone first, then offset, turn and scale: the reverse order of
    // transform_point().
    const Vector3 in_parent = p ? p->inverse_transform_point(world) : world;
    // As in transform_point, plain placements skip the arithmetic that would not change the value.
    const Quaternion& turn = local_rotation;
    const Vector3 moved = in_parent - local_position;
    const Vector3 v = turn == Quaternion::identity() ? moved : turn.inverse() * moved;
    const Vector3& s = local_scale;
    if (s == Vector3::one()) return v;
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::translate(Vector3 delta, Space space) { set_position(position() + (space == Space::self ? rotation() * delta : delta)); }

void Transform::rotate(Vector3 degrees, Space space) {
    // Multiplying q on the right turns about the object's own axes, on the left about the world's.
    const Quaternion q = Quaternion::euler(degrees);
    if (space == Space::self)
        local_rotation = (local_rotation.get() * q).normalized();
    else
        set_rotation(q * rotation());
}

void Transform::look_at(Vector3 target, Vector3 up) {
    const Vector3 dir = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqr_magnitude() < 1e-12f) return;
    set_rotation(Quaternion::look_rotation(dir, up));
}

}  // namespace engine
