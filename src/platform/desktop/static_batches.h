#pragma once
// Static models merged into one mesh per parent object, stretch of ground and look, so the
// scenery of a level costs a bounded number of draw calls however long the line is, and stretches
// out of sight are skipped whole. Parts drawn only near the eye are cut into small tiles of their
// own, so that only the few tiles round the eye are drawn. A batch is rebuilt when the set of its drawn members changes
// (an object switched on or off) and dropped when its parent is gone or hidden.

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/desktop/gl/gpu_mesh.h"
#include "platform/desktop/models/mesh_data.h"
#include "platform/desktop/scene_index.h"
#include "platform/engine/assets.h"
#include "platform/engine/ref.h"
#include "platform/math/vector.h"

namespace engine {
class GameObject;
class Model;
}  // namespace engine

namespace desktop {

class ModelCache;

struct BatchPart {
    Look look;                     // lit or lamp; painted parts are baked into vertex colours
    engine::MaterialRef material;  // for a look whose texture is the model's material
    gl::GpuMesh mesh;
};

/// A square piece of a batch's near-only parts (see Look::within), drawn while the eye is close.
struct DetailTile {
    Look look;
    engine::Vector3 centre;  // bounding sphere, world space
    float radius = 0;
    gl::GpuMesh mesh;
};

struct Batch {
    engine::Ref<engine::GameObject> parent;
    std::vector<const engine::Model*> members;
    engine::Vector3 origin;  // the parts' vertices are relative to it
    engine::Vector3 centre;  // bounding sphere, world space
    float radius = 0;
    std::vector<BatchPart> parts;
    std::vector<DetailTile> details;
};

/// Sorts the triangles of `mesh`, whose vertices lie relative to `origin`, into squares of `side`
/// metres on the ground by where their first corner lies; each square's mesh gets its own copy
/// of the corners.
void cut_into_tiles(const MeshData& mesh, engine::Vector3 origin, float side, std::map<std::pair<int, int>, MeshData>& tiles);

class StaticBatches {
public:
    /// Side of the square stretches of ground the models are grouped by, in metres.
    static constexpr float cell_size = 250;
    /// Side of the squares near-only parts are cut into, in metres.
    static constexpr float detail_tile_size = 20;
    /// The stretch a model at `position` belongs to.
    [[nodiscard]] static std::pair<int, int> cell(engine::Vector3 position);

    /// Makes the batches those of `groups`: a batch whose members changed is built again, one
    /// whose group is gone is dropped, the others are kept as they are.
    void sync(const std::vector<StaticGroup>& groups, ModelCache& cache);
    /// The batches, in the order of the groups last synced.
    [[nodiscard]] const std::vector<const Batch*>& batches() const { return list_; }
    void clear() {
        batches_.clear();
        list_.clear();
    }

private:
    static Batch build(engine::GameObject& parent, std::vector<const engine::Model*> members, ModelCache& cache);
    using Key = std::tuple<const engine::GameObject*, int, int>;
    std::map<Key, Batch> batches_;
    std::vector<const Batch*> list_;
};

}  // namespace desktop
