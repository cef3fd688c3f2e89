/*
 * Uploads a CPU mesh into immutable GL buffers described by one vertex array, and computes a
 * bounding sphere the renderer uses when fitting shadows. Drawing is indexed, so a mesh with no
 * indices draws nothing.
 */
#include "render/gl/gpu_mesh.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

namespace engine::gl {

GpuMesh::GpuMesh(const Mesh& mesh)
    : vertex_array_(create_vertex_array()), vertices_(create_buffer()), indices_(create_buffer()) {
    std::vector<float> interleaved;
    // Six floats per vertex: position then normal.
    interleaved.reserve(mesh.positions.size() * 6);
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        // Vertices beyond the normal list get +Z, so a short normal list still fills the
        // interleaved buffer.
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 0.0f, 1.0f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        // The first position seeds the box so the zero start never widens it; an empty mesh keeps
        // a zero box.
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    // The sphere is centred on the box, and its radius is the farthest vertex from that centre:
    // points (0,0,0) and (2,0,0) give centre (1,0,0) and radius 1.
    bounds_.center = (low + high) * 0.5f;
    for (const glm::vec3& p : mesh.positions) bounds_.radius = std::max(bounds_.radius, glm::distance(p, bounds_.center));

    // Storage of size zero is an error in GL; an empty mesh keeps one unused element.
    const std::size_t vertex_bytes = std::max<std::size_t>(interleaved.size() * sizeof(float), 4);
    const std::size_t index_bytes = std::max<std::size_t>(mesh.indices.size() * sizeof(std::uint32_t), 4);
    glNamedBufferStorage(vertices_.id(), static_cast<GLsizeiptr>(vertex_bytes),
                         interleaved.empty() ? nullptr : interleaved.data(), 0);
    glNamedBufferStorage(indices_.id(), static_cast<GLsizeiptr>(index_bytes),
                         mesh.indices.empty() ? nullptr : mesh.indices.data(), 0);
    index_count_ = static_cast<GLsizei>(mesh.indices.size());

    const GLuint vao = vertex_array_.id();
    // Binding point 0 reads the vertex buffer with a 24-byte stride.
    glVertexArrayVertexBuffer(vao, 0, vertices_.id(), 0, 6 * sizeof(float));
    glVertexArrayElementBuffer(vao, indices_.id());
    glEnableVertexArrayAttrib(vao, 0);
    glVertexArrayAttribFormat(vao, 0, 3, GL_FLOAT, GL_FALSE, 0);
    glVertexArrayAttribBinding(vao, 0, 0);
    glEnableVertexArrayAttrib(vao, 1);
    // The normal starts 12 bytes into each vertex, after the three position floats.
    glVertexArrayAttribFormat(vao, 1, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float));
    glVertexArrayAttribBinding(vao, 1, 0);
}

void GpuMesh::draw() const {
    // Also keeps the one-element placeholder buffers of an empty mesh from ever being drawn.
    if (index_count_ == 0) return;
    glBindVertexArray(vertex_array_.id());
    glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gl
