#pragma once

#include "asset/handle.h"
#include "ecs/world.h"
#include "math/transform.h"
#include "render/visibility.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// Indexed triangles with per-vertex normals and texture coordinates, counter-clockwise when seen
// from outside.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // A box centred on the origin: four vertices of its own per face, so normals are flat.
    static Mesh cuboid(glm::vec3 half_size);
};

// The mesh an entity is drawn with.
struct Mesh3d {
    Handle<Mesh> handle;
    using required_components = Requires<Transform, Visibility>;
};

}  // namespace engine
