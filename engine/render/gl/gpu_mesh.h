#pragma once

#include "render/gl/gl_object.h"
#include "render/mesh.h"
#include "render/shadow_cascades.h"

namespace engine::gl {

// A mesh in GPU memory: interleaved position and normal (attributes 0 and 1), 32-bit indices.
class GpuMesh {
public:
    explicit GpuMesh(const Mesh& mesh);
    void draw() const;
    // Bounds in the mesh's own space.
    BoundingSphere bounds() const { return bounds_; }

private:
    VertexArray vertex_array_;
    Buffer vertices_;
    Buffer indices_;
    GLsizei index_count_ = 0;
    BoundingSphere bounds_;
};

}  // namespace engine::gl
