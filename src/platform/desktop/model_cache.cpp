/*
 * Keeps one built mesh per name, label and size, so equal shapes share it, and makes the GPU copy
 * only when gpu_parts() first asks for it.
 */
#include "platform/desktop/model_cache.h"

#include "platform/desktop/models/model_library.h"

#include "platform/desktop/models/model_library.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"

namespace desktop {

ModelCache::Entry& ModelCache::entry(const engine::Shape& shape) {
    const auto* model = dynamic_cast<const engine::Model*>(&shape);
    // The prefix keeps a primitive "box" apart from a model whose mesh is named "box".
    const std::string name = model ? model->mesh : "shape:" + shape.kind;
    Key key{name, model ? model->label : std::string(), shape.size.x, shape.size.y, shape.size.z};
    // Sizes must match exactly to share an entry. An unknown model is stored too, so its error is
    // logged once per key and not on every draw.
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    Entry e;
    if (model) {
        if (!known_model(model->mesh))
            engine::log().error("render",
                                "Model on '" + shape.game_object().path() + "': no mesh named '" + model->mesh + "'; it is not drawn");
        e.cpu = build_model(model->mesh, shape.size, model->label);
    } else {
        MeshData m = shape_mesh(shape.kind, shape.size, {1, 1, 1, 1});
        // A primitive is painted in the shape's colour over its material's texture, if any.
        if (!m.empty()) e.cpu.part(Look{material_texture, Look::Kind::painted}) = std::move(m);
    }
    return entries_.emplace(std::move(key), std::move(e)).first->second;
}

const PartList& ModelCache::parts(const engine::Shape& shape) { return entry(shape).cpu; }

const std::vector<GpuPart>& ModelCache::gpu_parts(const engine::Shape& shape) {
    Entry& e = entry(shape);
    // The flag, not an empty list, marks the upload as done, since an entry without parts has an
    // empty list as well.
    if (!e.uploaded) {
        for (const auto& p : e.cpu.parts()) e.gpu.push_back({p.look, gl::GpuMesh(p.mesh)});
        e.uploaded = true;
    }
    return e.gpu;
}

// References handed out by parts() and gpu_parts() end here; adding entries leaves them valid, as
// a map does not move its elements.
void ModelCache::clear() { entries_.clear(); }

}  // namespace desktop
