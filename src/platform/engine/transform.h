#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.

#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

class GameObject;
class Transform;

enum class Space { world, self };

/// A local placement value (position, rotation or scale) that tells its transform of every write,
/// so the physics can keep the scenery's world shapes until something up their chain moves.
/// Reads convert to the plain value; member access goes through get().
template <class T>
class Tracked {
public:
    Tracked(Transform& owner, T value) : owner_(owner), value_(value) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked& other) { return *this = other.value_; }
    Tracked& operator=(const T& value);

    operator const T&() const { return value_; }  // NOLINT: reads as the value itself
    [[nodiscard]] const T& get() const { return value_; }

private:
    Transform& owner_;
    T value_;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& game_object() const { return owner_; }
    /// The parent's transform, or nullptr for a root object.
    [[nodiscard]] Transform* parent() const;
    /// Re-parents the object; with keep_world the world placement stays as it was.
    /// A null parent makes it a root. Parenting to itself or a descendant throws std::invalid_argument.
    void set_parent(Transform* parent, bool keep_world = true);

    Tracked<Vector3> local_position{*this, {}};
    Tracked<Quaternion> local_rotation{*this, {}};
    Tracked<Vector3> local_scale{*this, Vector3::one()};

    [[nodiscard]] Vector3 position() const { return (kept_ & kept_position) ? world_position_ : work_out_position(); }
    void set_position(Vector3 world);
    [[nodiscard]] Quaternion rotation() const { return (kept_ & kept_rotation) ? world_rotation_ : work_out_rotation(); }
    void set_rotation(Quaternion world);
    /// World Euler angles in degrees (Z, then X, then Y).
    [[nodiscard]] Vector3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vector3 degrees) { set_rotation(Quaternion::euler(degrees)); }
    [[nodiscard]] Vector3 local_euler_angles() const { return local_rotation.get().euler_angles(); }
    void set_local_euler_angles(Vector3 degrees) { local_rotation = Quaternion::euler(degrees); }
    /// Product of the scales up the hierarchy (rotation of parents ignored).
    [[nodiscard]] Vector3 lossy_scale() const;

    /// World axes of this object.
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }

    /// A point in this object's local space to world space (scale, rotation, translation).
    [[nodiscard]] Vector3 transform_point(Vector3 local) const;
    [[nodiscard]] Vector3 inverse_transform_point(Vector3 world) const;
    /// A direction in local space to world space (rotation only).
    [[nodiscard]] Vector3 transform_direction(Vector3 local) const { return rotation() * local; }

    /// Moves by `delta`, given in world axes or in this object's own axes.
    void translate(Vector3 delta, Space space = Space::self);
    /// Rotates by Euler angles in degrees, about world axes or this object's own axes.
    void rotate(Vector3 degrees, Space space = Space::self);
    /// Turns the forward axis toward `target` (a world point), keeping `up` as close as possible.
    void look_at(Vector3 target, Vector3 up = Vector3::up());

    /// The physics watches the transforms above its scenery for as long as the hierarchy stays as
    /// it was (`hierarchy_version`); a write to a watched transform is reported to it.
    void watch(std::uint64_t hierarchy_version) { watched_in_ = hierarchy_version; }
    /// Drops the kept world placement of this transform and everything below it; the engine calls
    /// it whenever it changes a parent.
    void forget_placement() { forget_placement(kept_all); }
    /// A number that changes whenever this transform's world placement may have changed after this
    /// call: a write to it or to one above it, or a re-parent. Equal numbers mean an unchanged placement.
    [[nodiscard]] std::uint64_t placement_version() const;

private:
    template <class>
    friend class Tracked;
    /// Tells of a write to one of the local values (`which` is its address).
    void changed(const void* which);
    void keep(std::uint8_t what) const;
    void forget_placement(std::uint8_t what);
    Vector3 work_out_position() const;
    Quaternion work_out_rotation() const;

    GameObject& owner_;
    std::uint64_t watched_in_ = 0;  // a hierarchy version; 0 when never watched
    // The world placement, worked out by the same arithmetic as without keeping it, and kept until
    // this transform or one above it is written or re-parented: a chain is walked once a change
    // rather than at every read.
    enum : std::uint8_t { kept_position = 1, kept_rotation = 2, kept_scale = 4, kept_all = 7 };
    mutable Vector3 world_position_, world_scale_;
    mutable Quaternion world_rotation_;
    mutable std::uint8_t kept_ = 0;
    mutable bool kept_below_ = false;  // this or something below may keep a value; so do all above
    std::uint64_t placement_version_ = 0;  // counts the forgets that reached this transform
};

template <class T>
Tracked<T>& Tracked<T>::operator=(const T& value) {
    value_ = value;
    owner_.changed(this);
    return *this;
}

}  // namespace engine
