#include "platform/engine/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <variant>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/math/quaternion.h"

namespace engine {

namespace {

// Shapes in world space. Box axes are unit vectors and half extents are in metres, so distances
// measured along the axes are world distances.
struct Box {
    Vector3 center;
    std::array<Vector3, 3> axis;
    std::array<float, 3> half{};
};
struct Sphere {
    Vector3 center;
    float radius = 0;
};
using Shape = std::variant<std::monostate, Box, Sphere>;

// Keeps the cross-product axes of nearly parallel edges from turning into noise.
constexpr float kParallel = 1e-6f;

Vector3 abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

Box world_box(const BoxCollider& c) {
    const Transform& t = c.transform();
    const Quaternion r = t.rotation();
    const Vector3 half = abs(c.size.scaled(t.lossy_scale())) * 0.5f;
    return {t.transform_point(c.center), {r * Vector3::right(), r * Vector3::up(), r * Vector3::forward()}, {half.x, half.y, half.z}};
}

Sphere world_sphere(const SphereCollider& c) {
    const Transform& t = c.transform();
    const Vector3 s = abs(t.lossy_scale());
    return {t.transform_point(c.center), std::abs(c.radius) * std::max({s.x, s.y, s.z})};
}

Shape shape_of(const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return world_box(*box);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) return world_sphere(*sphere);
    return {};
}

// Separating axes: the three faces of each box and the nine edge-pair cross products.
bool overlap(const Box& a, const Box& b) {
    float r[3][3], abs_r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = dot(a.axis[i], b.axis[j]);
            abs_r[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = b.half[0] * abs_r[i][0] + b.half[1] * abs_r[i][1] + b.half[2] * abs_r[i][2];
        if (std::abs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * abs_r[0][j] + a.half[1] * abs_r[1][j] + a.half[2] * abs_r[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * abs_r[i2][j] + a.half[i2] * abs_r[i1][j];
            const float rb = b.half[j1] * abs_r[i][j2] + b.half[j2] * abs_r[i][j1];
            const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tt) > ra + rb) return false;
        }
    }
    return true;
}

bool overlap(const Sphere& s, const Box& b) {
    const Vector3 d = s.center - b.center;
    float outside = 0;   // squared distance from the sphere's centre to the box
    for (std::size_t i = 0; i < 3; ++i) {
        const float excess = std::abs(dot(d, b.axis[i])) - b.half[i];
        if (excess > 0) outside += excess * excess;
    }
    return outside <= s.radius * s.radius;
}

bool overlap(const Sphere& a, const Sphere& b) {
    const float reach = a.radius + b.radius;
    return (a.center - b.center).sqr_magnitude() <= reach * reach;
}

bool overlap(const Box& b, const Sphere& s) { return overlap(s, b); }

bool shapes_overlap(const Shape& a, const Shape& b) {
    return std::visit(
        [](const auto& x, const auto& y) {
            using X = std::decay_t<decltype(x)>;
            using Y = std::decay_t<decltype(y)>;
            if constexpr (std::is_same_v<X, std::monostate> || std::is_same_v<Y, std::monostate>) return false;
            else return overlap(x, y);
        },
        a, b);
}

void box_bounds(const Box& b, Vector3& min, Vector3& max) {
    Vector3 reach;
    for (std::size_t j = 0; j < 3; ++j) reach += abs(b.axis[j]) * b.half[j];
    min = b.center - reach;
    max = b.center + reach;
}

bool aabb_overlap(Vector3 amin, Vector3 amax, Vector3 bmin, Vector3 bmax) {
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

// A collider's world shape and bounds. Colliders without a rigid body are the scenery (rails,
// zones, ground): their shapes are kept and reused for as long as nothing up their chain of
// transforms has changed. Bodies are worked out on every use.
struct Placed {
    Shape shape;
    Vector3 min, max;
    const Rigidbody* body = nullptr;
};

Placed place(const Collider& c, const Rigidbody* body) {
    Placed p{shape_of(c), {}, {}, body};
    if (auto* b = std::get_if<Box>(&p.shape)) {
        box_bounds(*b, p.min, p.max);
    } else if (auto* sp = std::get_if<Sphere>(&p.shape)) {
        const Vector3 r{sp->radius, sp->radius, sp->radius};
        p.min = sp->center - r;
        p.max = sp->center + r;
    }
    return p;
}

// The scenery's shapes are kept from frame to frame while nothing up their chain of transforms
// has changed: a level has hundreds of rails, and every ray cast asks for them.
struct Snapshot {
    const Transform* transform = nullptr;
    Vector3 position, scale;
    Quaternion rotation;
};
constexpr std::size_t max_chain = 6;

struct Still {
    Placed placed;
    std::array<Snapshot, max_chain> chain{};
    std::size_t depth = 0;
    Vector3 center, size;
    float radius = 0;
};

bool take_chain(const Collider& c, Still& s) {
    s.depth = 0;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (s.depth == max_chain) return false;
        s.chain[s.depth++] = {t, t->local_position, t->local_scale, t->local_rotation};
    }
    return true;
}

bool chain_unchanged(const Collider& c, const Still& s) {
    std::size_t i = 0;
    for (const Transform* t = &c.transform(); t; t = t->parent(), ++i) {
        if (i == s.depth) return false;
        const Snapshot& k = s.chain[i];
        if (k.transform != t || !(k.position == t->local_position) || !(k.scale == t->local_scale) || !(k.rotation == t->local_rotation))
            return false;
    }
    return i == s.depth;
}

void take_extent(const Collider& c, Vector3& center, Vector3& size, float& radius) {
    center = c.center;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) size = box->size;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) radius = sphere->radius;
}

struct SceneryCache {
    const World* world = nullptr;
    std::uint64_t version = 0;
    std::unordered_map<const Collider*, Still> still;
};

const Rigidbody* body_of(const Collider& c);

Placed placed(World& world, const Collider& c) {
    thread_local SceneryCache cache;
    // Objects and components coming and going invalidate everything: pointers may be reused.
    if (cache.world != &world || cache.version != world.hierarchy_version()) {
        cache.world = &world;
        cache.version = world.hierarchy_version();
        cache.still.clear();
    }
    if (auto it = cache.still.find(&c); it != cache.still.end()) {
        Vector3 center, size;
        float radius = 0;
        take_extent(c, center, size, radius);
        if (chain_unchanged(c, it->second) && center == it->second.center && size == it->second.size && radius == it->second.radius)
            return it->second.placed;
        cache.still.erase(it);
    }
    const Rigidbody* body = body_of(c);
    Placed p = place(c, body);
    if (!body) {
        Still s;
        s.placed = p;
        take_extent(c, s.center, s.size, s.radius);
        if (take_chain(c, s)) cache.still.emplace(&c, s);
    }
    return p;
}

/// Whether the segment from `origin` along `direction` for `length` can reach the box min..max.
bool ray_may_hit(Vector3 origin, Vector3 direction, float length, Vector3 min, Vector3 max) {
    const Vector3 end = origin + direction * length;
    const Vector3 lo{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)};
    const Vector3 hi{std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)};
    return aabb_overlap(lo, hi, min, max);
}

// A ray that starts inside a shape does not hit it (so a body's own collider does not block rays
// cast from within it).
std::optional<float> ray_box(const Box& b, Vector3 origin, Vector3 direction, float max_distance) {
    const Vector3 d = origin - b.center;
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < 3; ++i) {
        const float o = dot(d, b.axis[i]);
        const float v = dot(direction, b.axis[i]);
        const float h = b.half[i];
        if (std::abs(v) < 1e-12f) {
            if (std::abs(o) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / v, t2 = (h - o) / v;
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return std::nullopt;
    }
    if (near < 0 || near > max_distance) return std::nullopt;
    return near;
}

std::optional<float> ray_sphere(const Sphere& s, Vector3 origin, Vector3 direction, float max_distance) {
    const Vector3 m = origin - s.center;
    const float b = dot(m, direction);
    const float c = m.sqr_magnitude() - s.radius * s.radius;
    if (c < 0) return std::nullopt;   // starts inside
    if (b > 0) return std::nullopt;   // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (t > max_distance) return std::nullopt;
    return std::max(t, 0.0f);
}

enum class Role { other, collider, body };

// Each step looks at every component in the scene; a dynamic_cast per component was most of the
// step's cost, and the answer depends on the dynamic type alone.
Role role_of(const Component& c) {
    thread_local std::unordered_map<const std::type_info*, Role> roles;
    const std::type_info* type = &typeid(c);
    auto it = roles.find(type);
    if (it == roles.end()) {
        const Role role = dynamic_cast<const Collider*>(&c) ? Role::collider
                          : dynamic_cast<const Rigidbody*>(&c) ? Role::body
                                                               : Role::other;
        it = roles.emplace(type, role).first;
    }
    return it->second;
}

const Rigidbody* body_of(const Collider& c) { return c.attached_rigidbody(); }

template <class Fn>
void for_each_live_collider(World& world, Fn&& fn) {
    for (Collider* c : world.colliders())
        if (c->is_active_and_enabled() && !c->destroyed()) fn(*c);
}

// The receiver hears an event only while it is active and not on its way out.
bool receives(const GameObject& o) {
    if (!o.active_in_hierarchy()) return false;
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroying()) return false;
    return true;
}

void notify(World& world, GameObject& receiver, Collider& other, bool enter) {
    auto components = receiver.components();   // a copy: handlers may add or remove components
    for (const auto& c : components) {
        if (!receives(receiver)) return;
        if (c->destroyed()) continue;
        if (enter) world.guarded(c.get(), "on_trigger_enter", [&] { c->on_trigger_enter(other); });
        else world.guarded(c.get(), "on_trigger_exit", [&] { c->on_trigger_exit(other); });
    }
}

}  // namespace

// Collider ------------------------------------------------------------------------------------

Rigidbody* Collider::attached_rigidbody() const {
    for (const GameObject* o = &game_object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (!c->destroyed() && role_of(*c) == Role::body) return static_cast<Rigidbody*>(c.get());
    return nullptr;
}

void Collider::on_disable() { world().physics().forget(*this); }

void Collider::reflect(TypeInfo<Collider>& t) { t.field("is_trigger", &Collider::is_trigger).field("center", &Collider::center); }

bool BoxCollider::overlaps(const Collider& other) const { return shapes_overlap(world_box(*this), shape_of(other)); }

std::optional<float> BoxCollider::raycast(Vector3 origin, Vector3 direction, float max_distance) const {
    return ray_box(world_box(*this), origin, direction, max_distance);
}

void BoxCollider::bounds(Vector3& min, Vector3& max) const { box_bounds(world_box(*this), min, max); }

void BoxCollider::reflect(TypeInfo<BoxCollider>& t) { t.field("size", &BoxCollider::size); }

bool SphereCollider::overlaps(const Collider& other) const { return shapes_overlap(world_sphere(*this), shape_of(other)); }

std::optional<float> SphereCollider::raycast(Vector3 origin, Vector3 direction, float max_distance) const {
    return ray_sphere(world_sphere(*this), origin, direction, max_distance);
}

void SphereCollider::bounds(Vector3& min, Vector3& max) const {
    const Sphere s = world_sphere(*this);
    const Vector3 r{s.radius, s.radius, s.radius};
    min = s.center - r;
    max = s.center + r;
}

void SphereCollider::reflect(TypeInfo<SphereCollider>& t) { t.field("radius", &SphereCollider::radius); }

void Rigidbody::reflect(TypeInfo<Rigidbody>& t) {
    t.field("is_kinematic", &Rigidbody::is_kinematic).field("use_gravity", &Rigidbody::use_gravity).field("velocity", &Rigidbody::velocity);
}

// Physics -------------------------------------------------------------------------------------

namespace {

struct Entry {
    std::shared_ptr<Collider> collider;
    std::shared_ptr<GameObject> object;
    const Rigidbody* body = nullptr;
    Vector3 min, max;
};

struct TriggerEvent {
    std::size_t a, b;   // indices into the entries, a before b in scene order
    bool enter;
};

using Key = std::pair<const Collider*, const Collider*>;

Key key_of(const Collider* a, const Collider* b) { return std::less<const Collider*>{}(a, b) ? Key{a, b} : Key{b, a}; }

}  // namespace

void Physics::step(World& world, float dt) {
    std::vector<Entry> entries;
    std::vector<Rigidbody*> moving;
    for (Rigidbody* body : world.rigidbodies())
        if (body->is_active_and_enabled() && !body->destroyed() && !body->is_kinematic) moving.push_back(body);
    for (Collider* c : world.colliders())
        if (c->is_active_and_enabled() && !c->destroyed())
            entries.push_back({std::static_pointer_cast<Collider>(c->shared_from_this()), c->game_object().shared_from_this(), nullptr, {}, {}});

    for (Rigidbody* body : moving) {
        if (body->use_gravity) body->velocity.y += gravity * dt;
        Transform& t = body->transform();
        t.set_position(t.position() + body->velocity * dt);
    }

    std::unordered_map<const Collider*, std::size_t> index;
    std::vector<std::size_t> with_body;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        const Placed p = placed(world, *e.collider);
        e.body = p.body;
        e.min = p.min;
        e.max = p.max;
        index.emplace(e.collider.get(), i);
        if (e.body) with_body.push_back(i);
    }

    // Only pairs with a body can touch, and bodies are few: pair each with every collider.
    decltype(touching_) now;
    std::vector<TriggerEvent> events;
    for (std::size_t i : with_body) {
        const Entry& a = entries[i];
        for (std::size_t j = 0; j < entries.size(); ++j) {
            const Entry& b = entries[j];
            if (j == i || (b.body && j < i)) continue;   // body-body pairs are met once, from the first
            if (a.object == b.object || a.body == b.body) continue;
            if (!a.collider->is_trigger && !b.collider->is_trigger) continue;
            if (!aabb_overlap(a.min, a.max, b.min, b.max)) continue;
            if (!a.collider->overlaps(*b.collider)) continue;
            const Key key = key_of(a.collider.get(), b.collider.get());
            now.emplace(key, Contact{a.collider, b.collider});
            auto before = touching_.find(key);
            if (before == touching_.end() || before->second.a.expired() || before->second.b.expired())
                events.push_back({std::min(i, j), std::max(i, j), true});
        }
    }
    for (const auto& [key, contact] : touching_) {
        if (now.contains(key) || contact.a.expired() || contact.b.expired()) continue;
        auto ia = index.find(key.first), ib = index.find(key.second);
        if (ia == index.end() || ib == index.end()) continue;   // gone from the scene: no exit
        events.push_back({std::min(ia->second, ib->second), std::max(ia->second, ib->second), false});
    }
    touching_ = std::move(now);

    std::sort(events.begin(), events.end(),
              [](const TriggerEvent& x, const TriggerEvent& y) { return std::tuple(x.enter, x.a, x.b) < std::tuple(y.enter, y.a, y.b); });
    // The entries keep colliders and objects in memory while handlers destroy things.
    for (const TriggerEvent& e : events) {
        notify(world, *entries[e.a].object, *entries[e.b].collider, e.enter);
        notify(world, *entries[e.b].object, *entries[e.a].collider, e.enter);
    }
}

std::optional<RaycastHit> Physics::raycast(World& world, Vector3 origin, Vector3 direction, float max_distance,
                                           bool include_triggers) const {
    direction = direction.normalized();
    if (direction == Vector3::zero() || !(max_distance >= 0)) return std::nullopt;
    std::optional<RaycastHit> best;
    for_each_live_collider(world, [&](Collider& c) {
        if (c.is_trigger && !include_triggers) return;
        const float limit = best ? best->distance : max_distance;
        const Placed p = placed(world, c);
        if (!ray_may_hit(origin, direction, limit, p.min, p.max)) return;
        std::optional<float> d;
        if (auto* b = std::get_if<Box>(&p.shape)) d = ray_box(*b, origin, direction, limit);
        else if (auto* sp = std::get_if<Sphere>(&p.shape)) d = ray_sphere(*sp, origin, direction, limit);
        if (d && (!best || *d < best->distance)) best = RaycastHit{&c, origin + direction * *d, *d};
    });
    return best;
}

std::vector<Collider*> Physics::overlap_sphere(World& world, Vector3 center, float radius) const {
    const Shape probe = Sphere{center, std::abs(radius)};
    std::vector<Collider*> out;
    for_each_live_collider(world, [&](Collider& c) {
        if (shapes_overlap(probe, shape_of(c))) out.push_back(&c);
    });
    return out;
}

void Physics::forget(const Collider& collider) {
    std::erase_if(touching_, [&](const auto& item) { return item.first.first == &collider || item.first.second == &collider; });
}

}  // namespace engine
