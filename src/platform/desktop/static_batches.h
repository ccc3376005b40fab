#pragma once
// Static models merged into one mesh per parent object and look, so the scenery of a level costs
// a bounded number of draw calls however long the line is. A batch is rebuilt when the set of
// its drawn members changes (an object switched on or off) and dropped when its parent is gone or
// hidden for a frame.

#include <map>
#include <vector>

#include "platform/desktop/gl/gpu_mesh.h"
#include "platform/desktop/models/mesh_data.h"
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

struct Batch {
    engine::Ref<engine::GameObject> parent;
    std::vector<const engine::Model*> members;
    engine::Vector3 origin;        // the parts' vertices are relative to it
    engine::Vector3 centre;        // bounding sphere, world space
    float radius = 0;
    std::vector<BatchPart> parts;
    bool used = false;
};

class StaticBatches {
public:
    /// Starts a frame: every batch not offered again before draw_list() is dropped then.
    void begin_frame();
    /// The static models drawn under `parent` this frame (in scene order).
    void offer(engine::GameObject& parent, std::vector<const engine::Model*>&& members, ModelCache& cache);
    /// The batches to draw this frame.
    [[nodiscard]] std::vector<const Batch*> draw_list();
    void clear() { batches_.clear(); }

private:
    static Batch build(engine::GameObject& parent, std::vector<const engine::Model*>&& members, ModelCache& cache);
    std::map<const engine::GameObject*, Batch> batches_;
};

}  // namespace desktop
