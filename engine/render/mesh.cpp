/*
 * Builds an axis-aligned box from six face descriptions, each expanded into four corner vertices
 * and two triangles.
 */
#include "render/mesh.h"

#include <array>

namespace engine {

Mesh Mesh::cuboid(glm::vec3 half_size) {
    struct Face {
        glm::vec3 normal;
        glm::vec3 u;  // towards the face's right, seen from outside
        glm::vec3 v;  // towards the face's top
    };
    // For every face u × v equals the normal, so corners visited in the order of corners run
    // counter-clockwise seen from outside.
    constexpr std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    constexpr std::array<glm::vec2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

    Mesh mesh;
    for (const Face& face : faces) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (const glm::vec2 c : corners) {
            // The corner is normal ± u ± v on the unit cube, then scaled per axis: corner (-1, -1)
            // of the +x face becomes (1, -1, 1) * half_size.
            mesh.positions.push_back((face.normal + c.x * face.u + c.y * face.v) * half_size);
            mesh.normals.push_back(face.normal);
            // v is flipped, so the face's top edge (c.y = 1) gets texture v 0.
            mesh.uvs.push_back({(c.x + 1) * 0.5f, (1 - c.y) * 0.5f});
        }
        // Triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2; base shifts them
        // onto this face's vertices.
        for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    }
    return mesh;
}

}  // namespace engine
