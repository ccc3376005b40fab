#pragma once
// The meshes of shapes and models, built once per kind, size and label, on the CPU (for
// batching) and on the GPU (for drawing one object).

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/desktop/gl/gpu_mesh.h"
#include "platform/desktop/models/mesh_data.h"

namespace engine {
class Shape;
}

namespace desktop {

struct GpuPart {
    Look look;
    gl::GpuMesh mesh;
};

class ModelCache {
public:
    /// The parts of a shape: a Model's library parts, or one painted part for a primitive. An
    /// unknown model name is logged once and gives no parts.
    const PartList& parts(const engine::Shape& shape);
    /// The same parts in GPU buffers.
    const std::vector<GpuPart>& gpu_parts(const engine::Shape& shape);
    void clear();

private:
    using Key = std::tuple<std::string, std::string, float, float, float>;  // name, label, size
    struct Entry {
        PartList cpu;
        std::vector<GpuPart> gpu;
        bool uploaded = false;
    };
    Entry& entry(const engine::Shape& shape);
    std::map<Key, Entry> entries_;
};

}  // namespace desktop
