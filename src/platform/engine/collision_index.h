#pragma once
// Where the colliders are, for the physics step and ray casts. Built once per hierarchy change:
// the scenery (colliders without a rigid body) is placed in a grid over the ground plane and its
// world shapes are kept until a transform up its chain is written; the colliders of bodies are
// placed again at a sync when their transform chain or their size changed. A query touches only the scenery in the cells it reaches.
// The build fills flat tables in one go (a level starts with thousands of cells); scenery that
// moves later leaves them for a small table of its own.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/collision_shapes.h"
#include "platform/engine/slot_table.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;

class CollisionIndex {
public:
    struct Entry {
        Collider* collider = nullptr;
        const Rigidbody* body = nullptr;  // attached body; nullptr for scenery
        collision::Shape shape;
        Vector3 min, max;
        // Scenery only: the grid cells it was put in (or wide), and the query that last saw it.
        // Relocated: it moved since the build, and its cells are in the moved table, not the built one.
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool wide = false, queued = false, relocated = false;
        std::uint32_t seen = 0;
        // What the shape was placed from: a body's collider is placed again only when one changed.
        bool placed = false;
        std::uint64_t placement_version = 0;
        Vector3 center, size;
    };

    /// Brings the index up to date: rebuilt after a hierarchy change, moved scenery placed again,
    /// bodies' colliders placed anew. Entries stay valid until the next sync.
    void sync(World& world);
    /// A watched transform was written: the scenery below it is placed again at the next sync.
    void moved(const Transform& t);

    /// Every collider of the world, in scene order.
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    /// Slots of the colliders with a body, in scene order.
    [[nodiscard]] const std::vector<std::uint32_t>& bodies() const { return bodies_; }
    /// The slot of a collider, or -1 when it is not in the index.
    [[nodiscard]] std::int64_t slot_of(const Collider* c) const;
    /// Calls fn(slot) once for every scenery collider whose cells meet the box (live or not).
    template <class Fn>
    void for_each_scenery_near(Vector3 min, Vector3 max, Fn&& fn);

private:
    void rebuild(World& world);
    void place(std::uint32_t slot);
    /// True when the entry's shape was placed from the collider's present placement and size.
    [[nodiscard]] bool placed_as_now(const Entry& e) const;
    /// Sets the entry's cell range, or puts it with the wide ones (false) when it covers too many.
    bool fit_in_cells(std::uint32_t slot);
    /// Puts moved scenery in the cells it covers now (in the moved table).
    void insert(std::uint32_t slot);
    void erase(std::uint32_t slot);
    /// The body a scenery candidate belongs to: only chains holding a body's object are searched.
    [[nodiscard]] const Rigidbody* body_above(const Collider& c, const std::vector<const GameObject*>& body_objects) const;
    template <class T>
    [[nodiscard]] static std::uint64_t key_of(const T* p) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    }
    [[nodiscard]] static std::uint64_t cell_key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
    }
    /// The cell range of a box; false when it is too large or not finite to list by cells.
    [[nodiscard]] static bool cell_range(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1);

    const World* world_ = nullptr;
    std::uint64_t version_ = 0;
    bool built_ = false;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> bodies_, scenery_, wide_;
    SlotTable cells_;                                                               // as built
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> moved_cells_;  // relocated scenery
    SlotTable slots_;                                                               // collider → its slot
    SlotTable below_;  // watched transform → scenery under it
    std::vector<const Transform*> moved_;
    std::uint32_t stamp_ = 0;
};

template <class Fn>
void CollisionIndex::for_each_scenery_near(Vector3 min, Vector3 max, Fn&& fn) {
    if (++stamp_ == 0) {
        for (auto& e : entries_) e.seen = 0;
        stamp_ = 1;
    }
    auto visit = [&](std::uint32_t slot) {
        Entry& e = entries_[slot];
        if (e.seen == stamp_) return;
        e.seen = stamp_;
        fn(slot);
    };
    int x0, z0, x1, z1;
    const bool by_cells = cell_range(min, max, x0, z0, x1, z1) && static_cast<std::uint64_t>(x1 - x0 + 1) * static_cast<std::uint64_t>(z1 - z0 + 1) <=
                                                                       cells_.key_count() + moved_cells_.size();
    if (!by_cells) {
        for (std::uint32_t slot : scenery_) visit(slot);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const std::uint64_t key = cell_key(x, z);
            for (std::uint32_t slot : cells_.find(key))
                if (!entries_[slot].relocated) visit(slot);
            if (moved_cells_.empty()) continue;
            if (auto it = moved_cells_.find(key); it != moved_cells_.end())
                for (std::uint32_t slot : it->second) visit(slot);
        }
    for (std::uint32_t slot : wide_) visit(slot);
}

}  // namespace engine
