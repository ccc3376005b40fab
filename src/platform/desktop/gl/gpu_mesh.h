#pragma once
// A mesh in GPU buffers, drawn as indexed triangles with the vertex layout of MeshData.

#include <epoxy/gl.h>

#include "platform/desktop/models/mesh_data.h"

namespace desktop::gl {

class GpuMesh {
public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& mesh) { upload(mesh); }
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Replaces the buffers' contents.
    void upload(const MeshData& mesh);
    void draw() const;
    [[nodiscard]] bool empty() const { return count_ == 0; }

private:
    void release();
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace desktop::gl
