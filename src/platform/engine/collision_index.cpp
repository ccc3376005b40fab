/*
 * Finds the colliders near a box without walking the whole world. A sync either rebuilds
 * everything, when the world or its hierarchy version differs, or places again just the scenery
 * below the transforms reported through moved; both paths end by refreshing the colliders that
 * have a body. Scenery is looked up by grid cells over x and z: flat tables filled by a rebuild, a
 * map for what moved since, and a list for shapes too large to list by cells. A slot, the index
 * into entries_, ties these tables together and stays fixed until the next rebuild.
 */
#include "platform/engine/collision_index.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

constexpr double cell_size = 16;          // metres: a few rails, or one stretch of a zone
constexpr std::int64_t most_cells = 256;  // larger scenery (ground, long walls) is tested by every query

}  // namespace

// Rounds down rather than toward zero, so cells are equally wide on both sides of the origin: a
// box from x = -3 to x = 20 covers cells -1 to 1.
bool CollisionIndex::cell_range(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1) {
    const double lo_x = std::floor(min.x / cell_size), hi_x = std::floor(max.x / cell_size);
    const double lo_z = std::floor(min.z / cell_size), hi_z = std::floor(max.z / cell_size);
    // Checked before the casts, because converting an out-of-range double to int is undefined. It
    // also keeps x1 - x0 + 1 far inside an int.
    constexpr double limit = 1 << 24;
    for (double v : {lo_x, hi_x, lo_z, hi_z})
        if (!(std::abs(v) < limit)) return false;  // also false for NaN
    x0 = static_cast<int>(lo_x);
    x1 = static_cast<int>(hi_x);
    z0 = static_cast<int>(lo_z);
    z1 = static_cast<int>(hi_z);
    return x0 <= x1 && z0 <= z1;
}

std::int64_t CollisionIndex::slot_of(const Collider* c) const {
    const auto found = slots_.find(key_of(c));
    return found.empty() ? -1 : found.front();
}

void CollisionIndex::moved(const Transform& t) {
    // Scenery that keeps moving while nothing asks the physics (a paused game) would grow the list
    // without end: past a bound, the next sync builds anew instead.
    if (moved_.size() >= 4096) {
        built_ = false;
        moved_.clear();
    }
    // A transform written several times is listed several times; sync sorts out the repeats.
    // Before a rebuild nothing needs listing, since that places all scenery anyway.
    if (built_) moved_.push_back(&t);
}

// Stores the inputs next to the shape, so that placed_as_now can compare them later. Cells are not
// touched here: for scenery the caller updates them afterwards.
void CollisionIndex::place(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.shape = e.collider->world_shape();
    collision::bounds(e.shape, e.min, e.max);
    e.placed = true;
    e.placement_version = e.collider->transform().placement_version();
    e.center = e.collider->center;
    e.size = e.collider->shape_size();
}

bool CollisionIndex::placed_as_now(const Entry& e) const {
    // Compared bit for bit: a size of -0 or NaN places as it is, like any other.
    auto same = [](Vector3 a, Vector3 b) {
        const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
    };
    return e.placed && e.placement_version == e.collider->transform().placement_version() && same(e.center, e.collider->center) &&
           same(e.size, e.collider->shape_size());
}

// A box from the origin to 100 by 300 metres covers 7 * 19 = 133 cells and goes in the grid; one
// of 300 by 300 covers 19 * 19 = 361 and becomes wide.
bool CollisionIndex::fit_in_cells(std::uint32_t slot) {
    Entry& e = entries_[slot];
    int x0, z0, x1, z1;
    if (!cell_range(e.min, e.max, x0, z0, x1, z1) ||
        static_cast<std::int64_t>(x1 - x0 + 1) * static_cast<std::int64_t>(z1 - z0 + 1) > most_cells) {
        e.wide = true;
        wide_.push_back(slot);
        return false;
    }
    e.wide = false;
    e.x0 = x0, e.z0 = z0, e.x1 = x1, e.z1 = z1;
    return true;
}

void CollisionIndex::insert(std::uint32_t slot) {
    Entry& e = entries_[slot];
    // Matters for scenery that was wide at the build and fits in cells now: without the flag, the
    // next erase would take it for an entry of the built table and leave its slot behind in
    // moved_cells_.
    e.relocated = true;
    if (!fit_in_cells(slot)) return;
    for (int x = e.x0; x <= e.x1; ++x)
        for (int z = e.z0; z <= e.z1; ++z) moved_cells_[cell_key(x, z)].push_back(slot);
}

// Must run before insert, which overwrites the wide flag and the cell range that this reads to
// find the old places.
void CollisionIndex::erase(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (e.wide) {
        std::erase(wide_, slot);
        return;
    }
    if (!e.relocated) {
        e.relocated = true;  // the built cells are read-only: queries skip it there from now on
        return;
    }
    for (int x = e.x0; x <= e.x1; ++x)
        for (int z = e.z0; z <= e.z1; ++z)
            if (auto it = moved_cells_.find(cell_key(x, z)); it != moved_cells_.end()) std::erase(it->second, slot);
}

// Needs body_objects sorted by address. A hit only shows that some body sits up the chain; which
// one applies is left to the collider.
const Rigidbody* CollisionIndex::body_above(const Collider& c, const std::vector<const GameObject*>& body_objects) const {
    for (const GameObject* o = &c.game_object(); o; o = o->parent())
        if (std::binary_search(body_objects.begin(), body_objects.end(), o)) return c.attached_rigidbody();
    return nullptr;
}

void CollisionIndex::rebuild(World& world) {
    world_ = &world;
    version_ = world.hierarchy_version();
    built_ = true;
    entries_.clear();
    bodies_.clear();
    scenery_.clear();
    wide_.clear();
    moved_cells_.clear();
    moved_.clear();
    // Bodies are few: most colliders have none up their chain, and need not look through every
    // component on the way.
    std::vector<const GameObject*> body_objects;
    for (const Rigidbody* b : world.rigidbodies())
        if (!b->destroyed()) body_objects.push_back(&b->game_object());
    std::sort(body_objects.begin(), body_objects.end());
    const auto& colliders = world.colliders();
    entries_.reserve(colliders.size());
    scenery_.reserve(colliders.size());
    std::vector<SlotTable::Pair> cells, below, slots;
    cells.reserve(colliders.size() * 4);
    below.reserve(colliders.size() * 4);
    slots.reserve(colliders.size());
    for (Collider* c : colliders) {
        const auto slot = static_cast<std::uint32_t>(entries_.size());
        Entry& e = entries_.emplace_back();
        e.collider = c;
        e.body = body_above(*c, body_objects);
        slots.emplace_back(key_of(c), slot);
        // Colliders with a body stay out of the grid and are not placed yet: their fresh entry has
        // placed == false, so the loop at the end of sync does it.
        if (e.body) {
            bodies_.push_back(slot);
            continue;
        }
        scenery_.push_back(slot);
        place(slot);
        if (fit_in_cells(slot))
            for (int x = e.x0; x <= e.x1; ++x)
                for (int z = e.z0; z <= e.z1; ++z) cells.emplace_back(cell_key(x, z), slot);
        // Writing any transform up the chain moves the collider, so each is watched and paired
        // with the slot. A collider two levels below its root adds three pairs.
        for (Transform* t = &c->transform(); t; t = t->parent()) {
            t->watch(version_);
            below.emplace_back(key_of(t), slot);
        }
    }
    cells_.build(cells);
    below_.build(below);
    slots_.build(slots);
}

void CollisionIndex::sync(World& world) {
    if (!built_ || world_ != &world || version_ != world.hierarchy_version()) {
        rebuild(world);
    } else if (!moved_.empty()) {
        std::vector<std::uint32_t> again;
        // When a parent and its child were both written, the same collider turns up under both;
        // the queued flag lets it in once.
        for (const Transform* t : moved_)
            for (std::uint32_t slot : below_.find(key_of(t)))
                if (!entries_[slot].queued) {
                    entries_[slot].queued = true;
                    again.push_back(slot);
                }
        moved_.clear();
        for (std::uint32_t slot : again) {
            erase(slot);
            place(slot);
            insert(slot);
            entries_[slot].queued = false;
        }
    }
    // An inactive or disabled collider keeps its former shape, or none after a rebuild, until a
    // sync finds it enabled.
    for (std::uint32_t slot : bodies_)
        if (entries_[slot].collider->is_active_and_enabled() && !placed_as_now(entries_[slot])) place(slot);
}

}  // namespace engine
