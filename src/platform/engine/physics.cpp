/*
 * Moves rigid bodies, finds trigger contacts that began or ended, tells the components on both
 * sides, and answers ray and sphere queries. A step integrates first, syncs the index, collects
 * overlapping pairs, compares them with the previous step's contacts in touching_, and calls
 * handlers last. The step and the queries share index_ and sync it before reading; slots number
 * its entries and hold only until it is rebuilt.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/math/quaternion.h"

namespace engine {

namespace {

using collision::Box;
using collision::Sphere;

Vector3 abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

Box world_box(const BoxCollider& c) {
    const Transform& t = c.transform();
    const Quaternion r = t.rotation();
    // The absolute value keeps half extents positive under mirrored scales: size (2, 1, 1) at
    // scale (-3, 1, 1) gives (3, 0.5, 0.5).
    const Vector3 half = abs(c.size.scaled(t.lossy_scale())) * 0.5f;
    return {t.transform_point(c.center), {r * Vector3::right(), r * Vector3::up(), r * Vector3::forward()}, {half.x, half.y, half.z}};
}

Sphere world_sphere(const SphereCollider& c) {
    const Transform& t = c.transform();
    const Vector3 s = abs(t.lossy_scale());
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
    // (1, -4, 2) becomes 2.
    return {t.transform_point(c.center), std::abs(c.radius) * std::max({s.x, s.y, s.z})};
}

// The receiver hears an event only while it is active and not on its way out.
bool receives(const GameObject& o) {
    if (!o.active_in_hierarchy()) return false;
    // The ancestors are checked as well, because an object under a parent being destroyed is on
    // its way out too.
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroying()) return false;
    return true;
}

void notify(World& world, GameObject& receiver, Collider& other, bool enter) {
    auto components = receiver.components();  // a copy: handlers may add or remove components
    for (const auto& c : components) {
        // Checked again before each component, since the previous handler may have deactivated or
        // destroyed the receiver. Only the receiver is checked, so `other` may already be marked
        // destroyed.
        if (!receives(receiver)) return;
        if (c->destroyed()) continue;
        if (enter)
            world.guarded(c.get(), "on_trigger_enter", [&] { c->on_trigger_enter(other); });
        else
            world.guarded(c.get(), "on_trigger_exit", [&] { c->on_trigger_exit(other); });
    }
}

}  // namespace

// Collider ------------------------------------------------------------------------------------

Rigidbody* Collider::attached_rigidbody() const { return world().physics().body_of(*this); }

void Collider::on_disable() { world().physics().forget(*this); }

void Collider::reflect(TypeInfo<Collider>& t) { t.field("is_trigger", &Collider::is_trigger).field("center", &Collider::center); }

void Collider::bounds(Vector3& min, Vector3& max) const { collision::bounds(world_shape(), min, max); }

// Each side supplies its own world shape, so a collider class needs no knowledge of the other's
// type. Shapes are built from the current transforms here, not taken from the index.
bool BoxCollider::overlaps(const Collider& other) const { return collision::overlap(world_box(*this), other.world_shape()); }

std::optional<float> BoxCollider::raycast(Vector3 origin, Vector3 direction, float max_distance) const {
    return collision::ray(world_box(*this), origin, direction, max_distance);
}

collision::Shape BoxCollider::world_shape() const { return world_box(*this); }

void BoxCollider::reflect(TypeInfo<BoxCollider>& t) { t.field("size", &BoxCollider::size); }

bool SphereCollider::overlaps(const Collider& other) const { return collision::overlap(world_sphere(*this), other.world_shape()); }

std::optional<float> SphereCollider::raycast(Vector3 origin, Vector3 direction, float max_distance) const {
    return collision::ray(world_sphere(*this), origin, direction, max_distance);
}

collision::Shape SphereCollider::world_shape() const { return world_sphere(*this); }

void SphereCollider::reflect(TypeInfo<SphereCollider>& t) { t.field("radius", &SphereCollider::radius); }

void Rigidbody::reflect(TypeInfo<Rigidbody>& t) {
    t.field("is_kinematic", &Rigidbody::is_kinematic).field("use_gravity", &Rigidbody::use_gravity).field("velocity", &Rigidbody::velocity);
}

// Physics -------------------------------------------------------------------------------------

namespace {

using Key = std::pair<const Collider*, const Collider*>;

// Puts the pair in address order, so (a, b) and (b, a) give the same key. std::less is used
// because plain < on unrelated pointers has no guaranteed order.
Key key_of(const Collider* a, const Collider* b) { return std::less<const Collider*>{}(a, b) ? Key{a, b} : Key{b, a}; }

// Compares the first pointer, then the second. now_ and touching_ are both sorted and searched
// with this order, so a change here must hold for both.
bool key_less(const Key& a, const Key& b) {
    std::less<const Collider*> less;
    return less(a.first, b.first) || (a.first == b.first && less(a.second, b.second));
}

}  // namespace

PhysicsRole physics_role(const Component& c) {
    // One memo per thread, so lookups need no lock; the dynamic_casts are for types the memo has
    // not met yet.
    thread_local TypeMemo<PhysicsRole> roles;
    return roles.get(typeid(c), [&c] {
        return dynamic_cast<const Collider*>(&c) ? PhysicsRole::collider : dynamic_cast<const Rigidbody*>(&c) ? PhysicsRole::body : PhysicsRole::other;
    });
}

Rigidbody* Physics::body_of(const Collider& collider) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. A body marked
    // destroyed is passed over and the search goes on upwards.
    for (const GameObject* o = &collider.game_object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (!c->destroyed() && physics_role(*c) == PhysicsRole::body) return static_cast<Rigidbody*>(c.get());
    return nullptr;
}

// Checked wherever an entry is used, because a collider can be disabled or destroyed after the
// index was synced.
bool Physics::live(const CollisionIndex::Entry& e) const { return e.collider->is_active_and_enabled() && !e.collider->destroyed(); }

// Records the pair in now_ if it touches. The caller has already checked that i is live and has a
// body; the cheap rejections come before the exact shape test.
void Physics::test_pair(std::uint32_t i, std::uint32_t j) {
    const auto& entries = index_.entries();
    const auto& a = entries[i];
    const auto& b = entries[j];
    // With bodies in slots 3 and 7, (3, 7) is tested and (7, 3) dropped. Scenery has no body, so
    // it is tested even when its slot is lower.
    if (j == i || (b.body && j < i)) return;  // body-body pairs are met once, from the first
    if (!live(b)) return;
    // Colliders on one object or under one body move together and never count as touching each
    // other.
    if (&a.collider->game_object() == &b.collider->game_object() || a.body == b.body) return;
    if (!a.collider->is_trigger && !b.collider->is_trigger) return;
    if (!collision::aabb_overlap(a.min, a.max, b.min, b.max)) return;
    if (!collision::overlap(a.shape, b.shape)) return;
    // The key follows address order while the slots follow scene order, so the first slot need not
    // belong to the key's first collider.
    now_.push_back({key_of(a.collider, b.collider), std::min(i, j), std::max(i, j)});
}

void Physics::step(World& world, float dt) {
    for (Rigidbody* body : world.rigidbodies()) {
        if (!body->is_active_and_enabled() || body->destroyed() || body->is_kinematic) continue;
        // Velocity changes before position, so gravity acts within the same step: from rest with
        // dt 0.02, velocity.y becomes -0.1962 and the body drops about 0.0039.
        if (body->use_gravity) body->velocity.y += gravity * dt;
        Transform& t = body->transform();
        t.set_position(t.position() + body->velocity * dt);
    }

    // Must follow the moves above, so that pairs are tested at the new positions.
    index_.sync(world);
    const auto& entries = index_.entries();
    now_.clear();
    events_.clear();
    // Only pairs with a body can touch, and bodies are few: pair each with the scenery near it and
    // with the other bodies.
    for (std::uint32_t i : index_.bodies()) {
        const auto& a = entries[i];
        if (!live(a)) continue;
        index_.for_each_scenery_near(a.min, a.max, [&](std::uint32_t j) { test_pair(i, j); });
        for (std::uint32_t j : index_.bodies()) test_pair(i, j);
    }
    // Sorted for the binary search below, and because next_ is filled in this order and becomes
    // the sorted touching_.
    std::sort(now_.begin(), now_.end(), [](const Touch& x, const Touch& y) { return key_less(x.key, y.key); });
    auto touching_now = [&](const Key& key) {
        // Only the key is compared, so the zero slots are mere fillers.
        return std::binary_search(now_.begin(), now_.end(), Touch{key, 0, 0},
                                  [](const Touch& x, const Touch& y) { return key_less(x.key, y.key); });
    };

    for (const Contact& c : touching_) {
        // Expiry is tested first: the key of a freed collider holds a stale address that a new
        // collider may now occupy.
        if (c.a.expired() || c.b.expired() || touching_now(c.key)) continue;
        const auto sa = index_.slot_of(c.key.first), sb = index_.slot_of(c.key.second);
        if (sa < 0 || sb < 0 || !live(entries[sa]) || !live(entries[sb])) continue;  // gone from the scene: no exit
        events_.push_back({static_cast<std::uint32_t>(std::min(sa, sb)), static_cast<std::uint32_t>(std::max(sa, sb)), false});
    }
    next_.clear();
    for (const Touch& t : now_) {
        auto before =
            std::lower_bound(touching_.begin(), touching_.end(), t.key, [](const Contact& c, const Key& k) { return key_less(c.key, k); });
        // A contact that lasts is carried over without an event. If a handle has expired, the
        // address belongs to a new collider, so the pair falls through and enters anew.
        if (before != touching_.end() && before->key == t.key && !before->a.expired() && !before->b.expired()) {
            // Moving empties the old weak handles but leaves the key intact, so later searches in
            // touching_ still find it sorted.
            next_.push_back(std::move(*before));
            continue;
        }
        next_.push_back({t.key, entries[t.a].collider->weak_from_this(), entries[t.b].collider->weak_from_this()});
        events_.push_back({t.a, t.b, true});
    }
    // Done before any handler runs, so that a collider disabled by a handler is forgotten from the
    // new list. Swapping also keeps both buffers' capacity.
    std::swap(touching_, next_);
    if (events_.empty()) return;

    // False sorts before true, which puts exits first; within each group the slots give scene
    // order, making dispatch independent of memory addresses.
    std::sort(events_.begin(), events_.end(),
              [](const TriggerEvent& x, const TriggerEvent& y) { return std::tuple(x.enter, x.a, x.b) < std::tuple(y.enter, y.a, y.b); });
    // Held here: handlers may destroy things, and a handler's ray cast may rebuild the index.
    struct Parties {
        std::shared_ptr<Component> a, b;
        bool enter;
    };
    std::vector<Parties> parties;
    parties.reserve(events_.size());
    for (const TriggerEvent& e : events_)
        parties.push_back({entries[e.a].collider->shared_from_this(), entries[e.b].collider->shared_from_this(), e.enter});
    for (const Parties& p : parties) {
        auto& a = static_cast<Collider&>(*p.a);
        auto& b = static_cast<Collider&>(*p.b);
        // Both objects are held before the first notify, since a handler on one may release the
        // other.
        const auto object_a = a.game_object().shared_from_this(), object_b = b.game_object().shared_from_this();
        notify(world, *object_a, b, p.enter);
        notify(world, *object_b, a, p.enter);
    }
}

std::optional<RaycastHit> Physics::raycast(World& world, Vector3 origin, Vector3 direction, float max_distance,
                                           bool include_triggers) const {
    // Normalized so that the reported distance is in world units whatever length the caller
    // passed.
    direction = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused too; a distance of 0 is
    // allowed.
    if (direction == Vector3::zero() || !(max_distance >= 0)) return std::nullopt;
    index_.sync(world);
    const auto& entries = index_.entries();
    std::optional<RaycastHit> best;
    std::uint32_t best_slot = 0;
    // Cells are visited in no particular order: equal distances go to the first in scene order.
    auto consider = [&](std::uint32_t slot) {
        const auto& e = entries[slot];
        if (!live(e) || (e.collider->is_trigger && !include_triggers)) return;
        // The limit shrinks with each hit: after one at 4, a collider whose bounds start beyond 4
        // is dropped before its exact ray test.
        const float limit = best ? best->distance : max_distance;
        Vector3 lo, hi;
        collision::segment_bounds(origin, direction, limit, lo, hi);
        if (!collision::aabb_overlap(lo, hi, e.min, e.max)) return;
        const std::optional<float> d = collision::ray(e.shape, origin, direction, limit);
        if (!d || (best && (*d > best->distance || (*d == best->distance && slot > best_slot)))) return;
        best = RaycastHit{e.collider, origin + direction * *d, *d};
        best_slot = slot;
    };
    Vector3 lo, hi;
    collision::segment_bounds(origin, direction, max_distance, lo, hi);
    index_.for_each_scenery_near(lo, hi, consider);
    // The cell lookup covers scenery only, so each body is tried separately.
    for (std::uint32_t slot : index_.bodies()) consider(slot);
    return best;
}

std::vector<Collider*> Physics::overlap_sphere(World& world, Vector3 center, float radius) const {
    // A negative radius counts as its absolute value. The query walks all entries instead of the
    // cells, so results come in slot order, triggers included.
    const collision::Shape probe = Sphere{center, std::abs(radius)};
    index_.sync(world);
    std::vector<Collider*> out;
    for (const auto& e : index_.entries())
        if (live(e) && collision::overlap(probe, e.shape)) out.push_back(e.collider);
    return out;
}

void Physics::forget(const Collider& collider) {
    // Erasing keeps the remaining contacts in key order, which the next step's search relies on.
    // Both key positions are checked because address order decides where the collider sits.
    std::erase_if(touching_, [&](const Contact& c) { return c.key.first == &collider || c.key.second == &collider; });
}

}  // namespace engine
