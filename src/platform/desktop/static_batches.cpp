/*
 * Bakes groups of models into merged GPU meshes and keeps them from one sync to the next. For each
 * group sync() looks up the old batch by parent and cell, then moves it over or has build() make a
 * new one. build() collects part meshes by look and material, and sends those with a viewing limit
 * through cut_into_tiles(). Vertices stay relative to the batch's origin, which is added back for
 * tiling and bounding spheres. The list points into the map, so pointers taken from it last only
 * until the next sync() or clear().
 */
#include "platform/desktop/static_batches.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/desktop/model_cache.h"
#include "platform/desktop/models/model_library.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render.h"

namespace desktop {

using engine::Vector3;

// Floor, not a plain cast, keeps the cells equal across zero: x = -10 gives cell -1, where a cast
// would give 0 and make that cell twice as wide. Height plays no part.
std::pair<int, int> StaticBatches::cell(Vector3 p) {
    return {static_cast<int>(std::floor(p.x / cell_size)), static_cast<int>(std::floor(p.z / cell_size))};
}

void StaticBatches::sync(const std::vector<StaticGroup>& groups, ModelCache& cache) {
    std::map<Key, Batch> kept;
    list_.clear();
    for (const StaticGroup& group : groups) {
        const Key key{group.parent, group.cell.first, group.cell.second};
        auto it = batches_.find(key);
        // A pointer can be reused by a new object; the weak handle tells the two apart.
        const bool same = it != batches_.end() && it->second.parent.get() == group.parent && it->second.members == group.members;
        Batch batch = same ? std::move(it->second) : build(*group.parent, group.members, cache);
        // Map nodes stay where they are through later inserts and the move of the whole map below,
        // so this pointer holds after the loop.
        list_.push_back(&kept.insert_or_assign(key, std::move(batch)).first->second);
    }
    batches_ = std::move(kept);
}

namespace {

/// The box round vertices, which lie relative to an origin.
struct Box {
    // Starts inside out, so the first vertex sets both corners, and low above high marks a box
    // that got none.
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    void add(const MeshData& mesh, Vector3 origin) {
        for (const auto& v : mesh.vertices) {
            const Vector3 p = Vector3{v.position[0], v.position[1], v.position[2]} + origin;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }
    /// The sphere round the box; nothing when the box is empty.
    void sphere(Vector3& centre, float& radius) const {
        if (low.x > high.x) return;
        centre = (low + high) * 0.5f;
        // Half the diagonal: a box of 6 by 0 by 8 gives a radius of 5.
        radius = (high - low).magnitude() / 2;
    }
};

}  // namespace

void cut_into_tiles(const MeshData& mesh, Vector3 origin, float side, std::map<std::pair<int, int>, MeshData>& tiles) {
    // Corners shared by triangles of one tile stay shared: old index to new, per tile.
    std::map<std::pair<int, int>, std::unordered_map<std::uint32_t, std::uint32_t>> renumbered;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // The first corner decides for the whole triangle, so a tile's mesh may reach past its
        // square. With side 20, origin x 250 and corner x -15, the triangle goes to column 11 (235
        // / 20 = 11.75).
        const auto& corner = mesh.vertices[mesh.indices[t]].position;
        const std::pair<int, int> key{static_cast<int>(std::floor((corner[0] + origin.x) / side)),
                                      static_cast<int>(std::floor((corner[2] + origin.z) / side))};
        MeshData& tile = tiles[key];
        auto& numbers = renumbered[key];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t old = mesh.indices[t + k];
            // The next free number is taken only when this tile has not met the corner yet.
            // Triangles 0 1 2 and 2 1 3 in one tile give four vertices, not six.
            auto [it, added] = numbers.emplace(old, static_cast<std::uint32_t>(tile.vertices.size()));
            if (added) tile.vertices.push_back(mesh.vertices[old]);
            tile.indices.push_back(it->second);
        }
    }
}

// Position, rotation, scale and painted colour are baked in here. sync() compares only the parent
// and the member list, so a change to one of these alone does not cause a rebuild.
Batch StaticBatches::build(engine::GameObject& parent, std::vector<const engine::Model*> members, ModelCache& cache) {
    Batch batch;
    batch.parent = parent.ref();
    batch.origin = members.empty() ? Vector3{} : members.front()->transform().position();
    struct Pending {
        Look look;
        engine::MaterialRef material;
        MeshData mesh;
    };
    std::vector<Pending> pending;
    // Finds or adds the mesh for a look and material. The reference is good only until the next
    // call, which may grow the vector.
    auto target = [&](const Look& look, const engine::MaterialRef& material) -> MeshData& {
        for (auto& p : pending)
            if (!(p.look < look) && !(look < p.look) && p.material == material) return p.mesh;
        pending.push_back({look, material, {}});
        return pending.back().mesh;
    };
    for (const engine::Model* model : members) {
        const auto& t = model->transform();
        const Vector3 offset = t.position() - batch.origin;
        for (const auto& part : cache.parts(*model).parts()) {
            Look look = part.look;
            const bool painted = look.kind == Look::Kind::painted;
            // With its colour moved into the vertices, a painted part can share a mesh with lit
            // ones.
            if (painted) look.kind = Look::Kind::lit;
            const bool from_material = look.texture == material_texture;
            MeshData& out = target(look, from_material ? model->material : engine::MaterialRef{});
            // The mesh may already hold other models' vertices; only those from here on take this
            // model's colour.
            const std::size_t first = out.vertices.size();
            out.append(part.mesh, t.rotation(), offset, t.lossy_scale());
            if (painted)
                for (std::size_t i = first; i < out.vertices.size(); ++i) {
                    auto& v = out.vertices[i];
                    v.color[0] *= model->color.r, v.color[1] *= model->color.g, v.color[2] *= model->color.b;
                }
        }
    }
    Box all;
    for (auto& p : pending) {
        all.add(p.mesh, batch.origin);
        if (p.look.within <= 0) {
            batch.parts.push_back({p.look, p.material, gl::GpuMesh(p.mesh)});
            continue;
        }
        std::map<std::pair<int, int>, MeshData> tiles;
        cut_into_tiles(p.mesh, batch.origin, detail_tile_size, tiles);
        for (auto& [key, mesh] : tiles) {
            DetailTile tile{p.look, {}, 0, gl::GpuMesh(mesh)};
            Box box;
            box.add(mesh, batch.origin);
            box.sphere(tile.centre, tile.radius);
            batch.details.push_back(std::move(tile));
        }
    }
    all.sphere(batch.centre, batch.radius);
    batch.members = std::move(members);
    return batch;
}

}  // namespace desktop
