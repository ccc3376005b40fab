#pragma once
// Colliders, kinematic rigid bodies, trigger messages and ray casts.
//
// In each physics step every pair of colliders on different bodies where one is a trigger and one
// side has a rigid body (on its object or an ancestor) is tested for overlap. Enter and exit
// events found in the step are collected and dispatched after it, to the components of both
// objects (disabled components too, never inactive objects), exits before enters. A collider that
// is deactivated or destroyed while inside a trigger gets no exit.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/collision_index.h"
#include "platform/engine/collision_shapes.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/math/vector.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool is_trigger = false;
    Vector3 center;  // local offset from the object's origin

    /// The rigid body on this object or the nearest ancestor that has one, or nullptr.
    [[nodiscard]] Rigidbody* attached_rigidbody() const;
    /// True when the world-space shapes overlap.
    [[nodiscard]] virtual bool overlaps(const Collider& other) const = 0;
    /// Distance along the unit `direction` from `origin` to the first hit within max_distance.
    [[nodiscard]] virtual std::optional<float> raycast(Vector3 origin, Vector3 direction, float max_distance) const = 0;
    /// World-space axis-aligned bounds (broad phase).
    void bounds(Vector3& min, Vector3& max) const;
    /// The shape in world space, placed by this object's transform chain.
    [[nodiscard]] virtual collision::Shape world_shape() const = 0;
    /// The collider's own size as it enters world_shape(): a box's size, a sphere's radius (in x).
    [[nodiscard]] virtual Vector3 shape_size() const = 0;
    /// Forgets this collider's trigger pairs, so that no exit follows and a later overlap enters anew.
    void on_disable() override;

    static void reflect(TypeInfo<Collider>& t);
};

/// An oriented box of `size` (before the object's scale) around `center`.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
    bool overlaps(const Collider& other) const override;
    std::optional<float> raycast(Vector3 origin, Vector3 direction, float max_distance) const override;
    collision::Shape world_shape() const override;
    Vector3 shape_size() const override { return size; }
    static void reflect(TypeInfo<BoxCollider>& t);
};

/// A sphere of `radius` (scaled by the largest axis of the object's scale) around `center`.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    bool overlaps(const Collider& other) const override;
    std::optional<float> raycast(Vector3 origin, Vector3 direction, float max_distance) const override;
    collision::Shape world_shape() const override;
    Vector3 shape_size() const override { return {radius, 0, 0}; }
    static void reflect(TypeInfo<SphereCollider>& t);
};

/// Kinematic bodies are moved by code (the train controller); the engine never integrates them.
/// A non-kinematic body moves by `velocity` each physics step and falls when use_gravity.
class Rigidbody : public Component {
public:
    bool is_kinematic = true;
    bool use_gravity = false;
    Vector3 velocity;
    static void reflect(TypeInfo<Rigidbody>& t);
};

/// What a component is to the physics, by its dynamic type: a collider, a rigid body or neither.
enum class PhysicsRole { other, collider, body };
/// The role of `c`'s dynamic type (remembered per type, for scans over thousands of components).
[[nodiscard]] PhysicsRole physics_role(const Component& c);

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current step only
    Vector3 point;
    float distance = 0;
};

class Physics {
public:
    static constexpr float gravity = -9.81f;  // m/s², along Y

    /// One physics step: moves non-kinematic bodies, then finds and dispatches trigger events.
    void step(World& world, float dt);
    /// The nearest collider hit by the ray within max_distance (triggers only when asked).
    [[nodiscard]] std::optional<RaycastHit> raycast(World& world, Vector3 origin, Vector3 direction, float max_distance,
                                                    bool include_triggers = false) const;
    /// Active colliders overlapping a sphere.
    [[nodiscard]] std::vector<Collider*> overlap_sphere(World& world, Vector3 center, float radius) const;
    /// Forgets pairs of a collider (it was deactivated or destroyed): no exit is sent.
    void forget(const Collider& collider);
    [[nodiscard]] std::size_t contact_count() const { return touching_.size(); }
    /// A transform above some scenery was written (the transform tells the world, the world us).
    void transform_moved(const Transform& t) { index_.moved(t); }
    /// The rigid body on the collider's object or the nearest ancestor that has one, or nullptr.
    [[nodiscard]] Rigidbody* body_of(const Collider& collider) const;

private:
    using Key = std::pair<const Collider*, const Collider*>;
    // The weak handles tell a pair whose collider was freed (and its address perhaps reused) from a
    // live one, should a subclass's on_disable skip the forget.
    struct Contact {
        Key key;
        std::weak_ptr<Component> a, b;
    };
    struct Touch {  // a pair found overlapping in this step
        Key key;
        std::uint32_t a, b;  // slots, a before b in scene order
    };
    struct TriggerEvent {
        std::uint32_t a, b;
        bool enter;
    };
    [[nodiscard]] bool live(const CollisionIndex::Entry& e) const;
    void test_pair(std::uint32_t i, std::uint32_t j);

    mutable CollisionIndex index_;
    std::vector<Contact> touching_;  // sorted by key
    // Reused from step to step, so a step allocates nothing once they have grown.
    std::vector<Touch> now_;
    std::vector<TriggerEvent> events_;
    std::vector<Contact> next_;
};

}  // namespace engine
